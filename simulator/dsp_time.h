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
// gets a slice that grows for as long as the host only polls.
class DspTurn {
public:
    DspTurn(Machine& machine, HostActivity activity) : machine_(machine), activity_(activity)
    {
        if (machine_.state.time.last_run != 0)
            catch_up();
    }

    DspTurn(const DspTurn&) = delete;
    DspTurn& operator=(const DspTurn&) = delete;

    ~DspTurn()
    {
        if (dsp_is_running(machine_))
            run_slice();
        else
            machine_.state.time = {};
    }

private:
    void catch_up();
    void run_slice();

    Machine& machine_;
    HostActivity activity_;
};

} // namespace kaldran::sim
