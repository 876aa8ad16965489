"""Prints Google Benchmark's JSON files as one table. The exit status is 1 when a benchmark failed."""

import json
import sys
from pathlib import Path

SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
RATES = {"bytes_per_second": "B/s", "items_per_second": "/s"}
BOOKKEEPING = {"family_index", "per_family_instance_index", "repetitions", "repetition_index", "threads",
               "iterations", "real_time", "cpu_time"}


def scaled(value, prefixes):
    factor, prefix = next((entry for entry in prefixes if value >= entry[0]), prefixes[-1])
    return f"{value / factor:.3g} {prefix}"


def figures(run):
    if run.get("error_occurred"):
        return "FAILED: " + run["error_message"]
    texts = []
    for name, value in run.items():
        if name not in BOOKKEEPING and isinstance(value, (int, float)):
            number = scaled(value, [(1e9, "G"), (1e6, "M"), (1e3, "k"), (1, "")])
            texts.append(number + RATES[name] if name in RATES else f"{name} = {number}".strip())
    return ", ".join(texts)


def main(paths):
    rows = [("area", "benchmark", "time", "figures")]
    for path in map(Path, paths):
        for run in json.loads(path.read_text() or "{}").get("benchmarks", []):
            seconds = run["real_time"] * SECONDS[run["time_unit"]]
            time = scaled(seconds, [(1, "s"), (1e-3, "ms"), (1e-6, "us"), (1e-9, "ns")])
            name = run["name"].removesuffix("/real_time").removesuffix("/manual_time")
            rows.append((path.stem.removesuffix("_benchmark"), name, time, figures(run)))

    widths = [max(len(row[column]) for row in rows) for column in range(3)]
    for area, name, time, rest in rows:
        print(f"{area:<{widths[0]}}  {name:<{widths[1]}}  {time:>{widths[2]}}  {rest}".rstrip())
    return any(row[3].startswith("FAILED") for row in rows)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
