// DISP windows: the members of a structure, the elements of an array, or what a pointer points to.
#pragma once

#include "debugger/program/expr/formats.h"
#include "debugger/shell/ui/window.h"

namespace kaldran::debugger {

// Opens the kind of window that suits the expression, over its parent if it has one. The letter is for the elements
// of an array. False when there is no such kind or the expression cannot be evaluated.
[[nodiscard]] bool view_disp_open(TextWindow* parent, ExprTree expression, FormatLetter letter = kNoFormat);

} // namespace kaldran::debugger
