// One board with its DSP and scan controller, and the ways to start and stop the DSP.
#pragma once

#include "platform/bus.h"
#include "simulator/machine_state.h"
#include "simulator/models.h"
#include "simulator/processor/processor.h"
#include "simulator/scan_controller.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>

namespace kaldran::sim {

// The time since some fixed moment; never 0.
using MachineClock = std::function<std::chrono::nanoseconds()>;

// Copies bytes to a place in the machine's state, faster than storing them would. False if it has not copied them all.
using BulkCopy = std::function<bool(const std::uint8_t* to, std::span<const std::uint8_t> bytes)>;

// Where the DSP sees the DPRAM of a KALDRAN-30.
constexpr WordAddress kDpramStart{0x804000};

// The DSP's address of one of the DPRAM's fixed words.
constexpr WordAddress dpram_address(const K30Revision& revision, WordAddress fixed_word)
{
    return kDpramStart + revision.dpram_word(fixed_word).value;
}

// The bits of IF through which the host interrupts the DSP.
constexpr std::uint32_t kIfDpramRequest = 1U << 2;
constexpr std::uint32_t kIfHostRequest = 1U << 3;

// A program's handle on a machine. All that lasts is in `state`.
struct Machine {
    Machine(const BoardChoice& choice, MachineState& machine_state, MachineClock machine_clock);

    const BoardModel& model;
    const Port io_base;
    const Port emuctl_base;
    const MachineClock clock;
    MachineState& state;
    Processor processor;
    BulkCopy bulk_copy; // none for a state in ordinary memory
};

// The board's reset line. Asserting it also ends scan control; releasing it starts only a DSP that is in reset.
void dsp_assert_reset(Machine& machine);
void dsp_release_reset(Machine& machine);

// Prepares the DSP for scan control. A board in reset is taken out of it, so that its CONTROL reads "run", and a stop
// on a breakpoint word met while running free is ended.
void dsp_take_over(Machine& machine);

// False while an EMUCTL is switched to its external pod.
inline bool dsp_on_scan_path(const Machine& machine)
{
    return !machine.state.host.external_pod;
}

// Whether the DSP is being clocked, by the board or by the scan controller.
inline bool dsp_is_running(const Machine& machine)
{
    const MachineState& state = machine.state;
    return !scan_controller_is_still(state.scan) && state.dsp_mode == DspMode::Released;
}

// Gives a running DSP that many cycles, unless the host has locked it out of the system bus.
void dsp_advance(Machine& machine, std::uint64_t cycles);

} // namespace kaldran::sim
