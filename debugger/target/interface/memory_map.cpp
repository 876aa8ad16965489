// The ranges of memory that requests may touch, and how.
#include "debugger/target/interface/handlers.h"
#include "platform/allocation.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

constexpr WordRange kReservedRanges[] = {
    {WordAddress(0x800000), WordAddress(0x803FFF)},
    {WordAddress(0x806000), WordAddress(0x807FFF)},
    {WordAddress(kAddressMask + 1), WordAddress(UINT32_MAX)},
};

bool fail(Target& target, TargetErrorCode code, WordAddress address)
{
    return tgt_error_set(target, code, TGT_ERRC_MAP, address.value);
}

WordRange range_of(const TargetMapEntry& entry)
{
    return {entry.first, entry.last, entry.page};
}

bool is_reserved(const WordRange& range)
{
    return range.last < range.first ||
           std::ranges::any_of(kReservedRanges, [&](const WordRange& reserved) { return reserved.overlaps(range); });
}

} // namespace

// Accesses come in runs, so the entry that served the last one is tried first.
const TargetMapEntry* tgt_map_find(Target& target, const WordRange& range, std::uint16_t required)
{
    const auto serves = [&](const TargetMapEntry& entry) {
        return entry.page == range.page && range_of(entry).covers(range) && (entry.attribute & required) == required;
    };
    TargetState& state = target.state;
    if (state.last_map_hit >= state.map.size() || !serves(state.map[state.last_map_hit])) {
        const auto found = std::ranges::find_if(state.map, serves);
        if (found == state.map.end())
            return nullptr;
        state.last_map_hit = found - state.map.begin();
    }
    return &state.map[state.last_map_hit];
}

std::optional<std::uint16_t> tgt_map_lookup(Target& target, const WordRange& range, std::uint16_t required)
{
    if (!has_option(target, TGT_OPT_MAP_CHECK))
        return 0;
    if (const TargetMapEntry* entry = tgt_map_find(target, range, required))
        return entry->attribute;
    fail(target, TargetErrorCode::OutsideMap, range.first);
    return std::nullopt;
}

bool tgt_map_add(Target& target, TargetCode /*code*/, TargetRequest& request)
{
    const WordRange range{request.address, request.address + (request.length - 1) / kWordBits, request.page};
    if (is_reserved(range))
        return fail(target, TargetErrorCode::ReservedMemory, range.first);

    std::vector<TargetMapEntry>& map = target.state.map;
    const auto clashes = [&](const TargetMapEntry& entry) {
        return entry.page == range.page && entry.attribute == request.attribute && range_of(entry).overlaps(range);
    };
    if (std::ranges::any_of(map, clashes))
        return fail(target, TargetErrorCode::OutsideMap, range.first);
    const TargetMapEntry added{request.attribute, range.page, range.first, range.last};
    return (map.size() < kTargetMapLimit && try_allocating([&] { map.push_back(added); })) ||
           fail(target, TargetErrorCode::MapTableFull, range.first);
}

bool tgt_map_delete(Target& target, TargetCode /*code*/, TargetRequest& request)
{
    std::vector<TargetMapEntry>& map = target.state.map;
    const auto found = std::ranges::find_if(
        map, [&](const TargetMapEntry& entry) { return entry.first == request.address && entry.page == request.page; });
    if (found == map.end())
        return fail(target, TargetErrorCode::OutsideMap, request.address);
    map.erase(found);
    return true;
}

bool tgt_map_reset(Target& target, TargetCode /*code*/, TargetRequest& /*request*/)
{
    target.state.map.clear();
    return true;
}

} // namespace kaldran::debugger
