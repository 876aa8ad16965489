// The converters beside the standard tools that do comparable work.

#include "platform/format.h"
#include "tests/benchmarks/timed_command.h"

namespace kaldran::test {
namespace {

// Records of four words that continue each other.
std::string hex_file(std::size_t length)
{
    std::string text;
    for (unsigned address = 0; text.size() < length; address += 4) {
        unsigned sum = 16 + (address >> 8) + address;
        text += pc_format(":10%04X00", address);
        for (unsigned index = 0; index < 16; ++index) {
            const unsigned byte = (address + index * 37) & 0xFF;
            text += pc_format("%02X", byte);
            sum += byte;
        }
        text += pc_format("%02X\r\n", (0 - sum) & 0xFF);
    }
    return text + ":00000001FF\r\n";
}

void hex_500_kb(benchmark::State& state, const CommandLine& command)
{
    const Workbench bench;
    bench.write("in.h32", hex_file(500'000));
    time_command(state, bench, command);
}

void binary_15_mb(benchmark::State& state, const CommandLine& command)
{
    const Workbench bench;
    bench.write("in.bin", Bytes(15'000'000, 0x5A));
    time_command(state, bench, command);
}

BENCHMARK_CAPTURE(hex_500_kb, hexconv, {"hexconv", "in", "out"})->UseRealTime();
BENCHMARK_CAPTURE(hex_500_kb, objcopy, {"objcopy", "-I", "ihex", "-O", "binary", "in.h32", "out"})->UseRealTime();
BENCHMARK_CAPTURE(binary_15_mb, rawconv, {"rawconv", "in", "out", "-fw32", "-l0"})->UseRealTime();
BENCHMARK_CAPTURE(binary_15_mb, cp, {"cp", "in.bin", "out"})->UseRealTime();

} // namespace
} // namespace kaldran::test
