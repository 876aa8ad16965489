// Prints values in the COMMAND window.
#pragma once

#include "debugger/program/expr/expr.h"
#include "debugger/program/expr/formats.h"

#include <cstdint>
#include <string_view>

namespace kaldran::debugger {

// The name of the constant that has the value, when the subject is of an enumeration; else empty.
std::string_view ctype_constant_name(const EvalValue& subject, std::uint32_t value);

// `value` is what the node evaluated to. A scalar goes on in the current line.
void ctype_print_value(const ExprNode& node, const EvalValue& value, FormatLetter letter);

// Every scalar in an array or a structure on a line of its own, after its path. Esc ends the list.
void ctype_eval_print(const ExprNode& node, const EvalValue& value, FormatLetter letter);

} // namespace kaldran::debugger
