// The interface's request handlers, and the steps that they share. Whatever returns false or nothing has left the
// reason in the current error. For this room only.
#pragma once

#include "debugger/target/interface/target.h"

#include <optional>

namespace kaldran::debugger {

// Both ends belong to it.
struct WordRange {
    WordAddress first;
    WordAddress last;
    std::uint16_t page = 0;

    bool holds(WordAddress address) const { return first <= address && address <= last; }
    bool overlaps(const WordRange& other) const { return first <= other.last && other.first <= last; }
    bool covers(const WordRange& other) const { return holds(other.first) && holds(other.last); }
};

inline bool has_option(const Target& target, std::uint16_t option)
{
    return (target.state.options & option) != 0;
}

inline void drop_caches(Target& target)
{
    target.state.registers_valid = false;
    target.state.word_cache.valid = false;
}

// errors.cpp

// An error that is pending in the emulation layer takes the place of `code` and `address`. Returns false.
bool tgt_error_set(Target& target, TargetErrorCode code, std::uint32_t classes, std::uint32_t address = 0);
void tgt_error_push(Target& target, TargetCode request);
void tgt_notice_push(Target& target, TargetCode request, TargetErrorCode code, std::uint32_t address);

// execution.cpp
bool tgt_run(Target& target, TargetCode code, TargetRequest& request);
bool tgt_halt(Target& target, TargetCode code, TargetRequest& request);
bool tgt_status(Target& target, TargetCode code, TargetRequest& request);
bool tgt_reset(Target& target, TargetCode code, TargetRequest& request);

// Halts a target that is running, and notes that it has to be resumed after the request.
[[nodiscard]] bool tgt_halt_for_access(Target& target);
[[nodiscard]] bool tgt_resume(Target& target, EmuCode run = EMU_RUN);

// registers.cpp
bool tgt_read_reg(Target& target, TargetCode code, TargetRequest& request);
bool tgt_write_reg(Target& target, TargetCode code, TargetRequest& request);

// With TGT_OPT_CACHE_FLUSH, empties the instruction-cache segments that hold part of the range. Answers whether any
// did.
[[nodiscard]] std::optional<bool> tgt_cache_invalidate(Target& target, WordAddress first, WordAddress last);

// memory.cpp
bool tgt_read_mem(Target& target, TargetCode code, TargetRequest& request);
bool tgt_write_mem(Target& target, TargetCode code, TargetRequest& request);
bool tgt_read_field(Target& target, TargetCode code, TargetRequest& request);
bool tgt_write_field(Target& target, TargetCode code, TargetRequest& request);

// breakpoints.cpp
bool tgt_set_bp(Target& target, TargetCode code, TargetRequest& request);
bool tgt_clear_bp(Target& target, TargetCode code, TargetRequest& request);
bool tgt_clear_all_bp(Target& target, TargetCode code, TargetRequest& request);

TargetBpEntry* tgt_bp_find(Target& target, WordAddress address, std::uint16_t page, std::uint16_t kind);

// The request that plants or removes the entry's trap word.
TargetRequest tgt_bp_request(TargetBpEntry& entry);

// With TGT_OPT_BP_AWARE, these act on the breakpoints whose trap words lie in the range.
void tgt_bp_hide_range(Target& target, const WordRange& range, std::span<std::uint32_t> words);
void tgt_bp_mark_overwritten(Target& target, const WordRange& range);
[[nodiscard]] bool tgt_bp_lift_range(Target& target, const WordRange& range);
[[nodiscard]] bool tgt_bp_replant_range(Target& target, const WordRange& range);

// memory_map.cpp
bool tgt_map_add(Target& target, TargetCode code, TargetRequest& request);
bool tgt_map_delete(Target& target, TargetCode code, TargetRequest& request);
bool tgt_map_reset(Target& target, TargetCode code, TargetRequest& request);

// An entry that covers the range and has all the required attribute bits, or null.
const TargetMapEntry* tgt_map_find(Target& target, const WordRange& range, std::uint16_t required);

// The attribute of such an entry; 0 while the map is not checked.
[[nodiscard]] std::optional<std::uint16_t> tgt_map_lookup(Target& target, const WordRange& range,
                                                          std::uint16_t required);

} // namespace kaldran::debugger
