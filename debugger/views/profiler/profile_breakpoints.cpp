/*
 * Keeps a use count for each breakpoint address, so that the target hears only of the first add
 * and the last release at that address. The group calls are built on the single ones, and a caller
 * has to release exactly what it was granted.
 */
#include "debugger/views/profiler/profile_breakpoints.h"

#include "debugger/shell_calls/shell_calls.h"
#include "debugger/target/control/host_target.h"
#include "debugger/views/profiler/run_state.h"

#include <map>
#include <tuple>

namespace kaldran::debugger {
namespace {

std::map<WordAddress, int> references;

bool send(TargetCode code, WordAddress address = {})
{
    return tgt_access(code, {.address = address, .attribute = TGT_BP_SOFTWARE});
}

bool prof_bp_set_target(WordAddress address)
{
    if (references.size() + 1 >= kTargetBreakpointLimit)
        cmd_printf(ERROR_MSG, "\rBP limit exceeded (%lx)", address);
    return send(TGT_SET_BP, address);
}

} // namespace

bool prof_bp_add(WordAddress address)
{
    // The target is asked only when the address has no count yet. A refusal returns before the
    // count is touched, so a failed add needs no release.
    if (address == WordAddress() || (!references.contains(address) && !prof_bp_set_target(address)))
        return false;
    ++references[address];
    return true;
}

void prof_bp_release(WordAddress address)
{
    const auto found = references.find(address);
    // With two users the count falls from 2 to 1 and the breakpoint stays; the next release brings
    // it to 0 and clears it.
    if (found == references.end() || --found->second > 0)
        return;
    references.erase(found);
    std::ignore = send(TGT_CLEAR_BP, address); // a failure is on the target error stack
}

bool prof_bp_add_each(std::span<const WordAddress> addresses, std::string_view message)
{
    for (std::size_t done = 0; done < addresses.size(); ++done) {
        if (!prof_bp_add(addresses[done])) {
            // If the third address is refused, the first two are given back.
            prof_bp_release_each(addresses.first(done));
            prof_fatal(message, nullptr, addresses[done]);
            return false;
        }
    }
    return true;
}

void prof_bp_release_each(std::span<const WordAddress> addresses)
{
    for (const WordAddress address : addresses)
        prof_bp_release(address);
}

void prof_bp_clear_all()
{
    // With the counts gone, a late release of an old address does nothing.
    references.clear();
    std::ignore = send(TGT_CLEAR_ALL_BP);
}

} // namespace kaldran::debugger
