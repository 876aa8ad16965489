#include "simulator/dsp_time.h"

#include <algorithm>
#include <chrono>

namespace kaldran::sim {
namespace {

using namespace std::chrono_literals;

// The DSP's own clock, at which it catches up after a pause.
using Cycles = std::chrono::duration<std::int64_t, std::ratio<1, 30'000'000>>;

constexpr std::chrono::nanoseconds kShortestPause = 20us;
constexpr std::chrono::nanoseconds kLongestPause = 100ms;

// A slice is a fraction of what the host has already waited, so the host oversleeps the DSP's answer by no more than
// that. The largest keeps the cost of the polls themselves, and another program's wait for the machine, small.
constexpr std::uint64_t kSmallestSlice = 32;
constexpr std::uint64_t kLargestSlice = 32768;
constexpr std::uint64_t kSliceFraction = 8;

} // namespace

void DspTurn::catch_up()
{
    // The clock starts again with the PC, so the last run can seem to lie in the future.
    const std::chrono::nanoseconds now = machine_.clock();
    const std::chrono::nanoseconds then(machine_.state.time.last_run);
    const std::chrono::nanoseconds pause = then > now || then < now - kLongestPause ? kLongestPause : now - then;
    if (pause >= kShortestPause)
        dsp_advance(machine_, static_cast<std::uint64_t>(std::chrono::duration_cast<Cycles>(pause).count()));
}

void DspTurn::run_slice()
{
    MachineState& state = machine_.state;
    const bool waits = machine_.processor.is_waiting();
    idle_polls_ = activity_ == HostActivity::Polling && waits ? idle_polls_ + 1 : 0;

    // A DSP that waits has no use for time, unless the scan controller is counting its cycles.
    if (state.host.sb_acknowledge || (!scan_controller_holds_dsp(state.scan) && waits)) {
        state.time = {};
        return;
    }
    const std::uint64_t polled = activity_ == HostActivity::Polling ? state.time.polled_cycles : 0;
    const std::uint64_t slice = std::clamp(polled / kSliceFraction, kSmallestSlice, kLargestSlice);
    dsp_advance(machine_, slice);
    state.time = {.polled_cycles = polled + slice, .last_run = machine_.clock().count()};
}

} // namespace kaldran::sim
