// A machine in memory, just powered on, whose clock moves only when the test says so.
#pragma once

#include "simulator/machine.h"
#include "simulator/machine_bus.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace kaldran::test {

class TestMachine {
public:
    // The board is named as in KALDRAN_BOARD.
    explicit TestMachine(std::string_view board = "31");
    TestMachine(const TestMachine&) = delete;
    TestMachine& operator=(const TestMachine&) = delete;

    Bus& bus() { return bus_; }

    // Everything below goes past the bus and gives the DSP no time, unless it says so.
    sim::Machine& machine() { return machine_; }
    sim::MachineState& state() { return *state_; }

    // Memory as the DSP addresses it, on-chip RAM included.
    std::uint32_t peek(WordAddress address) const;
    std::vector<std::uint32_t> peek(WordAddress address, std::size_t count) const;
    void poke(WordAddress address, std::uint32_t word);
    void poke(WordAddress address, std::span<const std::uint32_t> words);

    // A DSP register by its RegisterCode.
    std::uint32_t& reg(unsigned code) { return state_->dsp.registers.at(code); }

    // Resets the DSP and lets it run free from the address in word 0.
    void start_dsp();

    // Gives a running DSP that many cycles.
    void run_dsp(std::uint64_t cycles);

    // A pause of the host, which a running DSP makes up for at the next access.
    void pass_time(std::chrono::nanoseconds pause) { now_ += pause; }

private:
    struct Free {
        void operator()(sim::MachineState* state) const { std::free(state); }
    };

    std::chrono::nanoseconds now_ = std::chrono::seconds(1);
    std::unique_ptr<sim::MachineState, Free> state_;
    sim::Machine machine_;
    sim::MachineBus bus_;
};

} // namespace kaldran::test
