// The DSP has no thread of its own: it gets its time from the host's bus accesses.
#pragma once

#include "simulator/machine.h"

#include <cstdint>

namespace kaldran::sim {

enum class HostActivity : std::uint8_t {
    Working, // the host has more to do, and should not be kept waiting
    Polling, // it may only be waiting for the DSP
};

// Surrounds one bus access. Before it, a running DSP makes up for the time since the access before; after it, the DSP
// gets a slice that grows for as long as the host only polls. `idle_polls` counts the accesses in a row that polled a
// DSP which waits in IDLE or on a branch to itself, so that nothing can change until somebody else acts.
class DspTurn {
public:
    DspTurn(Machine& machine, HostActivity activity, std::uint32_t& idle_polls)
        : machine_(machine), activity_(activity), idle_polls_(idle_polls)
    {
        if (machine_.state.time.last_run != 0)
            catch_up();
    }

    DspTurn(const DspTurn&) = delete;
    DspTurn& operator=(const DspTurn&) = delete;

    ~DspTurn()
    {
        if (dsp_is_running(machine_)) {
            run_slice();
        } else {
            machine_.state.time = {};
            idle_polls_ = 0;
        }
    }

    // What a turn comes to while the scan controller holds the DSP and no run is under way, for an access that cannot
    // start one: time owes the DSP nothing, and it owes no time.
    static void while_still(MachineState& state, std::uint32_t& idle_polls)
    {
        if (state.time.last_run != 0 || state.time.polled_cycles != 0) [[unlikely]]
            state.time = {};
        idle_polls = 0;
    }

private:
    void catch_up();
    void run_slice();

    Machine& machine_;
    HostActivity activity_;
    std::uint32_t& idle_polls_;
};

} // namespace kaldran::sim
