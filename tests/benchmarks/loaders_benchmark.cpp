// KLOAD3 from start to exit, and EMULOAD's load through the scan path against KOBJLD3's through the host interface.

#include "platform/format.h"
#include "tests/benchmarks/timed_command.h"
#include "tests/support/bsf/bsf_builder.h"
#include "tests/support/dsp/test_program.h"

#include <stdexcept>

namespace kaldran::test {
namespace {

using sectfile::BsfFormat;

void kload3(benchmark::State& state, BsfFormat format, std::uint32_t first_word, std::uint32_t bytes)
{
    const Workbench bench;
    bench.write("data.bsf", bsf_file({{format, first_word * bsf_units_per_word(format), noise(bytes, 1)}}));
    time_command(state, bench, {"kload3", "data"});
    state.SetBytesProcessed(state.iterations() * bytes);
}

// 1.6 MB of code at 10000h. Eight words to a line keep the assembler quick.
constexpr std::uint32_t kLargeProgramWords = 409'600;

Bytes large_program()
{
    std::string source = "        .text   10000h\nstart:\n";
    std::uint32_t word = 1;
    for (std::uint32_t line = 0; line < kLargeProgramWords / 8; ++line) {
        source += "        .word   ";
        for (int column = 0; column < 8; ++column) {
            word = word * 1664525 + 1013904223;
            source += pc_format(column == 0 ? "0%lxh" : ", 0%lxh", word);
        }
        source += '\n';
    }
    return assemble(source + "        .entry  start\n").coff();
}

// The same file into the same board, timed in the same pass, so that the ratio does not move with the load of the PC.
void emuload_against_kobjld3(benchmark::State& state)
{
    const Workbench bench;
    bench.write("large.out", large_program());
    const auto load = [&](const CommandLine& command) {
        return seconds_of([&] {
            if (bench.run(command).status != 0)
                throw std::runtime_error(command[0] + " failed");
        });
    };
    double emuload = 0;
    double kobjld3 = 0;
    for ([[maybe_unused]] auto pass : state) {
        const double seconds = load({"emuload", "-n", "large"});
        state.SetIterationTime(seconds);
        emuload += seconds;
        kobjld3 += load({"kobjld3", "large"});
    }
    state.SetBytesProcessed(state.iterations() * kLargeProgramWords * kBytesPerWord);
    state.counters["x_kobjld3"] = emuload / kobjld3;
}

BENCHMARK_CAPTURE(kload3, off_chip_4_mb, BsfFormat::W32, 0, 4 << 20)->UseRealTime();
BENCHMARK_CAPTURE(kload3, on_chip_8_kb, BsfFormat::W32, 0x809800, 8 << 10)->UseRealTime();
BENCHMARK_CAPTURE(kload3, on_chip_8_kb_of_bytes, BsfFormat::Byte, 0x809800, 8 << 10)->UseRealTime();
BENCHMARK(emuload_against_kobjld3)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kaldran::test
