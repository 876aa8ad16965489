// The parser of C expressions. Names are resolved in the current scope.
#pragma once

#include "debugger/program/expr/expr.h"

#include <string_view>

namespace kaldran::debugger {

// Parses one assignment expression from the lexer's current token on, and stops at the first token that cannot
// continue it. Null, after a message, when there is an error.
ExprTree expr_parse();

// Gives the lexer a new line first.
ExprTree expr_parse(std::string_view line);

} // namespace kaldran::debugger
