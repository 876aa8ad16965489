// How a command names a set of areas: by their levels, their kinds and the part of the program they lie in.
#pragma once

#include "debugger/program/symbols/symbols.h"
#include "debugger/views/profiler/area.h"

#include <cstdint>

namespace kaldran::debugger {

enum ProfOperation : std::uint8_t {
    PROF_OP_MARK = 1,
    PROF_OP_ENABLE = 2,
    PROF_OP_DISABLE = 4,
    PROF_OP_UNMARK = 8,
    PROF_OP_VIEW = 16, // restricts the data view, and changes no area
};

enum class LevelSet : std::uint8_t { Assembly = 1, Source = 2, Both = 3 };

constexpr bool prof_has_level(LevelSet levels, CodeLevel level)
{
    return levels == LevelSet::Both || (levels == LevelSet::Source) == (level == CodeLevel::Source);
}

enum ProfScope : std::uint8_t {
    PROF_SCOPE_EXPLICIT = 1, // the one area that the file and the values name
    PROF_SCOPE_FUNCTION = 2,
    PROF_SCOPE_MODULE = 4,
    PROF_SCOPE_GLOBAL = 8,
};

// By default, every area.
struct AreaSelection {
    LevelSet levels = LevelSet::Both;
    AreaFlags kinds = kAllAreaKinds;
    ProfScope scope = PROF_SCOPE_GLOBAL;
    const SourceFile* file = nullptr;
    std::uint32_t value = 0; // a line of the file, or an address
    std::uint32_t last = 0;  // likewise, where a range ends

    bool operator==(const AreaSelection&) const = default;
};

} // namespace kaldran::debugger
