// The table of planted breakpoints, which alone knows the instructions that the trap words stand for.
#include "debugger/target/interface/handlers.h"
#include "platform/allocation.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

constexpr std::uint16_t kEveryAttribute = 0xFFFF;

// Returns false, so that a caller can report and leave in one expression. An error still pending
// in the emulation layer takes the place of the code given here.
bool fail(Target& target, TargetErrorCode code, WordAddress address)
{
    return tgt_error_set(target, code, TGT_ERRC_BREAKPOINT, address.value);
}

// The DSP ignores the top byte of an address, so addresses that differ only there name the same word.
std::uint32_t distance(WordAddress from, WordAddress to)
{
    // The difference wraps within 24 bits: from 0x10 to 0x0F is 0xFFFFFF, not -1.
    return (to - from) & kAddressMask;
}

bool has_trap_in(const Target& target, const TargetBpEntry& entry, const WordRange& range)
{
    // One comparison checks both ends, since an address before the range wraps to a large
    // distance. For 0x100 to 0x10F the limit is 0xF, and 0xFF lies at 0xFFFFFF.
    return has_option(target, TGT_OPT_BP_AWARE) && entry.kind == TGT_BP_SOFTWARE && entry.page == range.page &&
           distance(range.first, entry.address) <= range.last - range.first;
}

// The entry must be the one in the table, not a copy: planting stores the replaced instruction in
// its saved_word, and removing writes that word back.
bool send(Target& target, EmuCode code, TargetBpEntry& entry)
{
    return emu_request(target.emu, code, tgt_bp_request(entry)) ||
           fail(target, TargetErrorCode::CannotSetBreakpoint, entry.address);
}

// A software breakpoint writes its trap word to memory, while a program trap is there already and
// need only be readable. Kinds are tested as bits, so 9 counts as software.
std::uint16_t required_attribute(std::uint16_t kind)
{
    if ((kind & TGT_BP_SOFTWARE) != 0)
        return kAttrRead | kAttrWrite;
    return (kind & TGT_BP_PROGRAM_TRAP) != 0 ? kAttrRead : kEveryAttribute;
}

bool tgt_bp_plant(Target& target, TargetBpEntry entry)
{
    std::vector<TargetBpEntry>& table = target.state.breakpoints;
    if (table.size() >= kTargetBreakpointLimit)
        return fail(target, TargetErrorCode::BreakpointTableFull, entry.address);

    // The room is found first: a trap word without its entry could never be removed.
    if (!try_allocating([&] { table.push_back(entry); }))
        return fail(target, TargetErrorCode::NoHostMemory, entry.address);
    if (!send(target, EMU_PLANT_BP, table.back())) {
        table.pop_back();
        return false;
    }
    // The word in memory is now a trap, so a cached copy of it is out of date.
    return tgt_cache_invalidate(target, entry.address, entry.address).has_value();
}

// Ask this only straight after a failure. A success does not clear current_error here, so an older
// fatal error would still show.
bool lost_contact(const Target& target)
{
    return (target.current_error.classes & TGT_ERRC_FATAL) != 0;
}

// An entry whose trap word has gone is dropped all the same. One that could not be reached stays for another try.
bool tgt_bp_remove_at(Target& target, TargetBpEntry& entry)
{
    TargetState& state = target.state;
    const bool removed = send(target, EMU_REMOVE_BP, entry);
    if (!removed && lost_contact(target))
        return false;
    if (state.breakpoint_stop && distance(*state.breakpoint_stop, entry.address) == 0)
        state.breakpoint_stop.reset();
    if (!tgt_cache_invalidate(target, entry.address, entry.address).has_value())
        return false;
    // The index comes from the entry's place in the vector, so the entry must be an element of
    // this table. Erasing moves the later ones down, and the reference must not be used
    // afterwards.
    state.breakpoints.erase(state.breakpoints.begin() + (&entry - state.breakpoints.data()));
    // This can be false although the entry is gone, when the instruction could not be put back.
    return removed;
}

} // namespace

// An entry matches when it has all the bits of the kind asked for: 1 finds kinds 1 and 9, and 0
// finds any kind. The pointer leads into the table and does not outlive a change to it.
TargetBpEntry* tgt_bp_find(Target& target, WordAddress address, std::uint16_t page, std::uint16_t kind)
{
    const auto found = std::ranges::find_if(target.state.breakpoints, [&](const TargetBpEntry& entry) {
        return distance(entry.address, address) == 0 && entry.page == page && (entry.kind & kind) == kind;
    });
    return found == target.state.breakpoints.end() ? nullptr : &*found;
}

// The buffer is the entry's own saved_word, so the request must be used before the table grows or
// shrinks.
TargetRequest tgt_bp_request(TargetBpEntry& entry)
{
    return {.address = entry.address, .page = entry.page, .attribute = entry.kind, .buffer = {&entry.saved_word, 1}};
}

// Needs room in words for the whole range. With a range from 0x100, a trap at 0x104 puts its saved
// instruction into words[4].
void tgt_bp_hide_range(Target& target, const WordRange& range, std::span<std::uint32_t> words)
{
    for (const TargetBpEntry& entry : target.state.breakpoints) {
        if (has_trap_in(target, entry, range))
            words[distance(range.first, entry.address)] = entry.saved_word;
    }
}

// For use when new words have been written over the traps. Replanting then reads what is in
// memory, so saved_word becomes the new instruction.
void tgt_bp_mark_overwritten(Target& target, const WordRange& range)
{
    for (TargetBpEntry& entry : target.state.breakpoints) {
        if (has_trap_in(target, entry, range))
            entry.planted = false;
    }
}

bool tgt_bp_lift_range(Target& target, const WordRange& range)
{
    for (TargetBpEntry& entry : target.state.breakpoints) {
        if (!has_trap_in(target, entry, range))
            continue;
        if (!send(target, EMU_REMOVE_BP, entry))
            return false;
        // Marked one by one, so that after a failure tgt_bp_replant_range can put back those
        // already lifted.
        entry.planted = false;
    }
    return true;
}

bool tgt_bp_replant_range(Target& target, const WordRange& range)
{
    bool all_planted = true;
    for (TargetBpEntry& entry : target.state.breakpoints) {
        if (entry.planted || !has_trap_in(target, entry, range))
            continue;
        // Set before the try and kept if it fails, so a later call passes this entry over.
        entry.planted = true;
        // Each try at a controller that does not answer would take a second.
        if (all_planted || !lost_contact(target))
            all_planted = send(target, EMU_PLANT_BP, entry) && all_planted;
    }
    return all_planted;
}

bool tgt_set_bp(Target& target, TargetCode /*code*/, TargetRequest& request)
{
    const std::uint16_t kind = request.attribute;
    if (tgt_bp_find(target, request.address, request.page, kind) != nullptr)
        return fail(target, TargetErrorCode::BreakpointExists, request.address);
    // The map is checked before the halt, so a refused address does not stop a running program.
    return tgt_map_lookup(target, {request.address, request.address, request.page}, required_attribute(kind)) &&
           tgt_halt_for_access(target) &&
           tgt_bp_plant(target, {.kind = kind, .address = request.address, .page = request.page});
}

bool tgt_clear_bp(Target& target, TargetCode /*code*/, TargetRequest& request)
{
    TargetBpEntry* entry = tgt_bp_find(target, request.address, request.page, request.attribute);
    if (entry == nullptr)
        return fail(target, TargetErrorCode::NoBreakpoint, request.address);
    return tgt_halt_for_access(target) && tgt_bp_remove_at(target, *entry);
}

bool tgt_clear_all_bp(Target& target, TargetCode /*code*/, TargetRequest& /*request*/)
{
    std::vector<TargetBpEntry>& table = target.state.breakpoints;
    if (!table.empty() && !tgt_halt_for_access(target))
        return false;
    bool all_removed = true;
    // Going down from the end keeps the lower indexes valid whether or not the entry was erased.
    // With three entries the indexes are 2, 1 and 0.
    for (std::size_t left = table.size(); left > 0; --left) {
        if (tgt_bp_remove_at(target, table[left - 1]))
            continue;
        if (lost_contact(target))
            return false;
        all_removed = false;
    }
    return all_removed;
}

} // namespace kaldran::debugger
