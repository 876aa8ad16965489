// Prints values in the COMMAND window.
#pragma once

#include "debugger/program/expr/expr.h"
#include "debugger/program/expr/formats.h"

namespace kaldran::debugger {

// `value` is what the node evaluated to. A scalar goes on in the current line.
void ctype_print_value(const ExprNode& node, const EvalValue& value, FormatLetter letter);

// Every scalar in an array or a structure on a line of its own, after its path. Esc ends the list.
void ctype_eval_print(const ExprNode& node, const EvalValue& value, FormatLetter letter);

} // namespace kaldran::debugger
