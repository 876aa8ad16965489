// The processor's speed, and what the bus costs a program.
#include "hardware/float_format.h"
#include "tests/benchmarks/machine_in_file.h"
#include "tests/simulator/board.h"
#include "tests/simulator/programs.h"

#include <benchmark/benchmark.h>

namespace kaldran::test {
namespace {

// The base class attaches the machine first, so the bus is there when the window is opened.
struct AttachedMachine : MachineInFile {
    AttachedMachine() { open_smp_window(*bus); }

    void start(std::string_view program) const
    {
        // The program has to be in memory before the control register lets the processor run.
        write_dsp_program(*bus, kWindow, simulator_program(program));
        write_control(*bus, kControlRun);
    }
};

// Each instruction of this loop takes one cycle.
void processor_integer_loop(benchmark::State& state)
{
    constexpr std::int64_t kInstructions = 1'000'000;
    TestMachine machine;
    load_dsp_program(machine, simulator_program("count.asm"));
    machine.start_dsp();
    for (auto _ : state)
        machine.run_dsp(kInstructions);
    state.SetItemsProcessed(state.iterations() * kInstructions);
}
BENCHMARK(processor_integer_loop);

// A parallel pair counts as one instruction.
void processor_fir_filter(benchmark::State& state)
{
    constexpr std::uint32_t kSamples = 0x4000;
    constexpr std::int64_t kInstructionsPerSample = 40;
    constexpr WordAddress kTaps{0x100};
    constexpr WordAddress kInput{0x10000};
    TestMachine machine;
    load_dsp_program(machine, simulator_program("fir.asm"));
    for (std::uint32_t index = 0; index < kSamples; ++index) {
        // The product may wrap, and the cast keeps its low 16 bits as a signed number: index 1
        // gives 40503 - 65536 = -25033. The noise is thus the same in every run.
        const std::uint32_t noise = float_to_word(float_from_integer(static_cast<std::int16_t>(index * index * 40503)));
        machine.poke(kInput + index, noise);
        // Each of the 32 taps is written 512 times and ends up with the value of one of the last
        // 32 samples.
        machine.poke(kTaps + index % 32, noise);
    }
    for (auto _ : state) {
        // Set again for each pass: the input's start, its end at 0x14000, and a count of one less
        // than the 16384 samples.
        machine.reg(kRegAr0 + 2) = kInput.value;
        machine.reg(kRegAr0 + 3) = kInput.value + kSamples;
        machine.reg(kRegAr0 + 4) = kSamples - 1;
        machine.start_dsp();
        // The limit is far above the 16384 * 40 = 655,360 instructions of a pass, so the program
        // is left to stop by itself.
        machine.run_dsp(UINT32_MAX);
    }
    state.SetItemsProcessed(state.iterations() * kSamples * kInstructionsPerSample);
}
BENCHMARK(processor_fir_filter);

void processor_while_host_polls(benchmark::State& state)
{
    constexpr std::int64_t kInstructionsPerCount = 10;
    const AttachedMachine machine;
    machine.start("count.asm");
    std::uint32_t count = 0;
    for (auto _ : state)
        count = machine.bus->read32(kWindow + 0x40 * kBytesPerWord);
    // Only the last count read is used, as the program counts on between the polls. The 64-bit
    // factor keeps the product from wrapping at 32 bits.
    state.SetItemsProcessed(count * kInstructionsPerCount);
}
BENCHMARK(processor_while_host_polls);

void bus_board_port(benchmark::State& state)
{
    const AttachedMachine machine;
    for (auto _ : state)
        machine.bus->in8(kDefaultIoBase + PORT_CONTROL);
}
BENCHMARK(bus_board_port);

void bus_scan_port(benchmark::State& state)
{
    const AttachedMachine machine;
    for (auto _ : state)
        machine.bus->in16(kDefaultEmuBase + SCANREG_FIFOSTAT);
}
BENCHMARK(bus_scan_port);

void bus_window_read(benchmark::State& state)
{
    const AttachedMachine machine;
    // Moves on by a word before each read, and the remainder keeps the address inside the window.
    std::uint32_t offset = 0;
    for (auto _ : state)
        machine.bus->read32(kWindow + (offset += kBytesPerWord) % kSmpWindowSize);
}
BENCHMARK(bus_window_read);

void bus_window_write(benchmark::State& state)
{
    const AttachedMachine machine;
    for (auto _ : state)
        machine.bus->write32(kWindow, 1);
}
BENCHMARK(bus_window_write);

// Into a machine just powered on, whose file has yet to get its pages.
void bus_block_write_4_mb(benchmark::State& state)
{
    constexpr std::uint16_t kPages = 128;
    const Bytes page(kSmpWindowSize, 1);
    // Each iteration makes a new machine, so its making and removal are timed along with the
    // writes.
    for (auto _ : state) {
        const AttachedMachine machine;
        for (std::uint16_t number = 0; number < kPages; ++number) {
            machine.bus->out16(kDefaultIoBase + PORT_SBPM0, number);
            machine.bus->write_block(kWindow, page);
        }
    }
    state.SetBytesProcessed(state.iterations() * kPages * kSmpWindowSize);
}
BENCHMARK(bus_block_write_4_mb);

void bus_request_round_trip(benchmark::State& state)
{
    const AttachedMachine machine;
    machine.start("echo.asm");
    for (auto _ : state) {
        write_flag(*machine.bus, FLAG_SYS_STATUS, 0);
        while ((read_flag(*machine.bus, FLAG_SYS_STATUS) & SYS_DSP_RQ) == 0)
            continue;
        // Without this the next pass would find the old request still set and count a round trip
        // that never took place.
        write_flag(*machine.bus, FLAG_CLR_DSP_RQ, 0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(bus_request_round_trip);

} // namespace
} // namespace kaldran::test
