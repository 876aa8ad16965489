// The options that all four control centres have.
#pragma once

#include "boards/centres/memory_syntax.h"

namespace kaldran::boards {

// The values that a program's boards can take.
struct BoardLimits {
    ValueSyntax io_base;
    ValueSyntax smp_segment;
    WordFilter is_sb_word;
};

// The rules refer to `requests`.
Rules cc_common_options(Requests& requests, const BoardLimits& limits);

} // namespace kaldran::boards
