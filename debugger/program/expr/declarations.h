// Symbols and tags as C declarations.
#pragma once

#include "debugger/program/expr/expr.h"

#include <string>

namespace kaldran::debugger {

// "static int *p[4];". An enumeration constant that another one follows ends in a comma.
std::string ctype_print_declaration(const VariableSym& variable, bool another_follows = false);

// Prints the declaration of what the node names in the COMMAND window: of a tag, with its members.
void ctype_print_definition(const ExprNode& node);

} // namespace kaldran::debugger
