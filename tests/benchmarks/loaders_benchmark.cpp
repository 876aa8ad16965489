// KLOAD3 from start to exit.

#include "tests/benchmarks/timed_command.h"
#include "tests/support/bsf/bsf_builder.h"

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

BENCHMARK_CAPTURE(kload3, off_chip_4_mb, BsfFormat::W32, 0, 4 << 20)->UseRealTime();
BENCHMARK_CAPTURE(kload3, on_chip_8_kb, BsfFormat::W32, 0x809800, 8 << 10)->UseRealTime();
BENCHMARK_CAPTURE(kload3, on_chip_8_kb_of_bytes, BsfFormat::Byte, 0x809800, 8 << 10)->UseRealTime();

} // namespace
} // namespace kaldran::test
