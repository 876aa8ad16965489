/*
 * Holds the single state that the run, the window and the reports share, and ends a run on a fatal
 * error.
 */
#include "debugger/views/profiler/run_state.h"

#include "debugger/views/profiler/labels.h"

namespace kaldran::debugger {

ProfRunState& prof_run_state()
{
    static ProfRunState state;
    return state;
}

bool prof_is_full_mode()
{
    return prof_run_state().mode == ProfileMode::Full;
}

void prof_fatal(std::string_view message, const ProfileArea* area, WordAddress address)
{
    cmd_printf(ERROR_MSG, "\rFatal Error: %s", message);
    if (area != nullptr)
        cmd_printf(ERROR_MSG, "{%s}", prof_area_label(*area, kShortLabelLength));
    if (address != WordAddress())
        cmd_printf(ERROR_MSG, "at %lx", address);
    prof_run_state().active = false;
    // Kept apart from active, which Esc clears too, so that set_run_breakpoints can recognize a
    // failure.
    prof_run_state().failed = true;
}

} // namespace kaldran::debugger
