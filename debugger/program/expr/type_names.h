// The type names of casts.
#pragma once

#include "debugger/program/expr/expr.h"

namespace kaldran::debugger {

struct TypeName {
    enum class Status { Read, NotAType, Bad, Reported };

    Status status = Status::Read;
    CTypeWord type;
    TagSym* tag = nullptr;
    FunctionSym* function = nullptr; // in whose blocks the tag or the typedef is declared
    std::int16_t page = kNoPage;
};

// Starts at the token after "(". When a type has been read the current token is its ")"; when the first token begins
// no type, nothing has been taken.
TypeName expr_parse_type_name();

} // namespace kaldran::debugger
