// A profile area: a piece of code, the addresses at which control enters and leaves it, and what it has counted.
#pragma once

#include "debugger/views/code_rows.h"
#include "hardware/address.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kaldran::debugger {

using AreaFlags = std::uint8_t;
constexpr AreaFlags PROF_AREA_LINE = 0x01; // one C line, or one instruction
constexpr AreaFlags PROF_AREA_RANGE = 0x02;
constexpr AreaFlags PROF_AREA_FUNC = 0x04;
constexpr AreaFlags PROF_AREA_DISABLED = 0x08;
constexpr AreaFlags PROF_AREA_PIECE = 0x10;    // the second stretch of a line's code
constexpr AreaFlags PROF_AREA_IMPLICIT = 0x80; // a function that nobody marked, followed for the areas inside it
constexpr AreaFlags kAllAreaKinds = PROF_AREA_LINE | PROF_AREA_RANGE | PROF_AREA_FUNC;
constexpr AreaFlags kImplicitFunction = PROF_AREA_FUNC | PROF_AREA_IMPLICIT;

struct CodeRange {
    WordAddress start;
    WordAddress end;

    bool operator==(const CodeRange&) const = default;
    bool encloses(CodeRange inner) const { return start <= inner.start && inner.end <= end; }
};

struct ProfAddrList {
    std::vector<WordAddress> addresses; // ascending, without duplicates
    int arm_count = 0;                  // how many times their breakpoints are set
};

struct ProfCounters {
    std::uint32_t inclusive = 0;
    std::uint32_t exclusive = 0;
    std::uint32_t inclusive_max = 0;
    std::uint32_t exclusive_max = 0;
    std::uint32_t count = 0;
};

// The range with an exclusive end. An assembly-level range is given by its last instruction.
CodeRange prof_extent(CodeLevel level, AreaFlags flags, CodeRange range);

struct ProfileArea {
    AreaFlags flags = 0;
    CodeLevel level = CodeLevel::Assembly;
    WordAddress start;
    WordAddress end; // as it was given: see prof_extent

    ProfAddrList entries = {};
    ProfAddrList exits = {};
    ProfAddrList call_targets = {};
    ProfAddrList indirect_call_sites = {};
    ProfAddrList return_sites = {}; // returns, and jumps through a register
    ProfAddrList return_addresses = {};

    std::shared_ptr<ProfCounters> counters = {}; // of all its pieces; null while it is disabled or implicit
    ProfileArea* next_piece = nullptr;

    bool has(AreaFlags any) const { return (flags & any) != 0; }
    bool is_marked() const { return !has(PROF_AREA_PIECE | PROF_AREA_IMPLICIT); }
    CodeRange extent() const { return prof_extent(level, flags, {start, end}); }
    bool holds(WordAddress address) const { return start <= address && address < extent().end; }
};

void prof_addr_list_insert(ProfAddrList& list, WordAddress address);
bool prof_addr_list_has(const ProfAddrList& list, WordAddress address);

// Null, after a message, when the code cannot be read.
std::unique_ptr<ProfileArea> prof_area_make(CodeLevel level, CodeRange range, AreaFlags flags);

// Gives a marked area, with its pieces, new counters.
void prof_area_alloc_counters(ProfileArea& area);

// False when the area already was so.
bool prof_area_enable(ProfileArea& area);
bool prof_area_disable(ProfileArea& area);

void prof_report_invalid_area(WordAddress address);

} // namespace kaldran::debugger
