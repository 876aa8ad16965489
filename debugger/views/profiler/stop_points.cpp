#include "debugger/views/profiler/stop_points.h"

#include "debugger/shell/language/command.h"
#include "debugger/views/profiler/labels.h"
#include "debugger/views/profiler/profile_breakpoints.h"
#include "platform/search.h"

#include <utility>

namespace kaldran::debugger {
namespace {

constexpr std::size_t kListedLength = 99;

using ProfStopList = std::vector<WordAddress>;

struct StopPoints {
    ProfStopList listed;
    ProfStopList armed; // the list as it was when its breakpoints were set
};

StopPoints stops;

} // namespace

void prof_stop_add(WordAddress address)
{
    if (!prof_stop_find(address))
        stops.listed.push_back(address);
}

void prof_stop_delete(WordAddress address)
{
    std::erase(stops.listed, address);
}

void prof_stop_reset()
{
    stops.listed.clear();
}

bool prof_stop_find(WordAddress address)
{
    return contains(stops.listed, address);
}

void prof_stop_list()
{
    cmd_print(FIELD_HILITE, "\r Address  \tSymbolic Information");
    cmd_printf(FIELD_HILITE, "\r%s  \t%s%s%s", kTableRule, kTableRule, kTableRule, kTableRule);
    for (const WordAddress address : stops.listed)
        cmd_printf(FIELD_TEXT, "\r%s", prof_addr_describe(address, kListedLength));
}

// The new ones are set first: the target steps off the breakpoint on which it stopped, but would run straight into one
// that had been taken away and set again.
void prof_stop_bps()
{
    if (stops.listed.empty())
        cmd_print(FIELD_TEXT, "Warning: No profile stoppoints");
    if (prof_bp_add_each(stops.listed, "Cannot set stoppoint"))
        prof_bp_release_each(std::exchange(stops.armed, stops.listed));
}

void prof_stop_forget_bps()
{
    stops.armed.clear();
}

} // namespace kaldran::debugger
