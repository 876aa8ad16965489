// What the names in an expression stand for.
#pragma once

#include "debugger/program/expr/expr.h"

#include <string_view>

namespace kaldran::debugger {

struct ObjectModule;

// Tries functions, variables, tags, enumeration constants, registers, built-in constants and source files, in that
// order. A file or a module narrows the search. Null, after a message, when nothing has the name.
ExprTree expr_resolve_name(std::string_view name, const SourceFile* file = nullptr, ObjectModule* module = nullptr);

// The same for "function.name".
ExprTree expr_resolve_local(FunctionSym& function, std::string_view name);

} // namespace kaldran::debugger
