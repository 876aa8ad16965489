// What the listings of types and of values share. Both follow tags into tags, which a damaged symbol table can make
// endless, and both can be long.
#pragma once

#include "debugger/program/expr/operators.h"

#include <cstddef>

namespace kaldran::debugger {

constexpr std::size_t kMaxWalkLevels = 30;

// `level` counts the tags that are open. False, after a message, when the listing has to end.
[[nodiscard]] inline bool ctype_walk_may_descend(std::size_t level)
{
    if (level >= kMaxWalkLevels)
        expr_error("\rType is nested too deeply");
    return level < kMaxWalkLevels;
}

[[nodiscard]] inline bool ctype_walk_may_go_on()
{
    return !dbg_poll_abort(kKeyEvents, kAbortKey, "\rAborted by user");
}

} // namespace kaldran::debugger
