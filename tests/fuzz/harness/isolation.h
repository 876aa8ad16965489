// Limits on one run, and runs that leave no trace in the fuzzer's process.
#pragma once

#include "platform/bytes.h"
#include "tests/support/machine/faulty_bus.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kaldran::test {

using Run = void (*)(ByteView input);

// A run is a finding if it takes too much processor time or memory. The machine's load does not count.
void run_limited(Run run, ByteView input);

// Has libFuzzer see no coverage of the run just made, or else just the one edge.
void replace_coverage(std::optional<std::size_t> edge);

// Makes the runs in a copy of the process, for code that keeps its state in its modules. The copy's coverage counts as
// the fuzzer's own. Copying takes longer than most runs, so a copy serves a few before it makes way for a fresh one.
class Worker {
public:
    Worker(Run run, std::size_t most_runs) : run_(run), most_runs_(most_runs) {}
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    ~Worker() { dismiss(); }

    [[nodiscard]] bool survives(ByteView input);

    // The inputs that the latest copy has been given, which together repeat its failure.
    const std::vector<Bytes>& history() const { return history_; }

private:
    void hire();
    void dismiss();

    Run run_;
    std::size_t most_runs_;
    std::vector<Bytes> history_;
    int process_ = 0;
    int socket_ = -1;
};

// Called in a worker that is fit for no further run. Its present one is a success.
[[noreturn]] void retire_worker();

// Retires the worker after so many accesses. To fill all of a board's memory takes long, but is no fault.
void limit_accesses(FaultyBus& bus, std::uint64_t count);

} // namespace kaldran::test
