// The converters beside the standard tools that do comparable work.

#include "platform/format.h"
#include "tests/benchmarks/timed_command.h"

#include <numeric>

namespace kaldran::test {
namespace {

std::string hex_record(unsigned type, unsigned address, const Bytes& data)
{
    std::string text = pc_format(":%02X%04X%02X", data.size(), address, type);
    // The checksum makes all bytes of the record add up to 0 modulo 256. Adding the whole address
    // is harmless, as only the low eight bits of the sum are used. For type 4, address 0 and data
    // 00 01 the sum is 2 + 4 + 1 = 7, and the record ends in F9.
    std::size_t sum = data.size() + (address >> 8) + address + type;
    for (const std::uint8_t byte : data) {
        text += pc_format("%02X", byte);
        sum += byte;
    }
    return text + pc_format("%02X\r\n", (0 - sum) & 0xFF);
}

// Its addresses count bytes, as objcopy expects. For HEXCONV that is the harder case: a section for every record.
std::string hex_file(std::size_t length)
{
    constexpr unsigned kRecordBytes = 32;
    std::string text;
    for (unsigned address = 0; text.size() < length; address += kRecordBytes) {
        // A data record has room for 16 address bits, so each 64 KB begins with a record of the
        // upper half: 00 01 at address 0x10000.
        if (address % 0x10000 == 0)
            text += hex_record(4, 0, {0, static_cast<std::uint8_t>(address >> 16)});
        Bytes data(kRecordBytes);
        std::iota(data.begin(), data.end(), static_cast<std::uint8_t>(address / kRecordBytes));
        text += hex_record(0, address & 0xFFFF, data);
    }
    return text + hex_record(1, 0, {});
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

// HEXCONV and RAWCONV get the input's name without its extension, the standard tools the whole
// file name.
BENCHMARK_CAPTURE(hex_500_kb, hexconv, {"hexconv", "in", "out"})->UseRealTime();
BENCHMARK_CAPTURE(hex_500_kb, objcopy, {"objcopy", "-I", "ihex", "-O", "binary", "in.h32", "out"})->UseRealTime();
BENCHMARK_CAPTURE(binary_15_mb, rawconv, {"rawconv", "in", "out", "-fw32", "-l0"})->UseRealTime();
BENCHMARK_CAPTURE(binary_15_mb, cp, {"cp", "in.bin", "out"})->UseRealTime();

} // namespace
} // namespace kaldran::test
