// Expression trees as text.
#pragma once

#include "debugger/program/expr/expr.h"

#include <string>
#include <string_view>

namespace kaldran::debugger {

// The C text of an operator, if it has one, and the name of its code: "+ PLUS".
std::string_view expr_token_name(TokenCode code);

// C text without blanks, with the parentheses that the precedences call for.
std::string expr_to_text(const ExprNode& tree);

// Lists the nodes in the COMMAND window, each before its operands.
void expr_dump_tree(const ExprNode& tree);

} // namespace kaldran::debugger
