// The sizes of C types. A type word holds neither dimensions nor a tag: those come from a variable whose own type is
// the one in question, or is derived from it.
#pragma once

#include "debugger/program/expr/expr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kaldran::debugger {

using Dimensions = std::vector<std::uint32_t>;

// Null when the variable's basic type has no tag, or the tag is not in the tables.
TagSym* ctype_tag(const VariableSym& variable);

// Without a variable, an array or a tagged type counts as one word.
std::uint32_t ctype_bits(const VariableSym* variable, CTypeWord type);

// The same for a type that was reached from a value, which may have a tag and no variable.
std::uint32_t ctype_bits(const EvalValue& origin, CTypeWord type);

// One for each of the type's outer array levels; a dimension that the symbol table does not give is 1.
Dimensions ctype_dimensions(const VariableSym* variable, CTypeWord type);
std::uint32_t ctype_element_count(const Dimensions& dimensions);

// The place of an element, counted from 0 through all dimensions, in the array at an address. Anything but an array
// counts as the first of a row of its kind.
EvalValue ctype_element_place(const EvalValue& array, std::uint32_t element);

// The indexes of such an element, the last one varying fastest.
std::vector<std::uint32_t> ctype_indexes(const Dimensions& dimensions, std::uint32_t element);

// The same as "[1][2]".
std::string ctype_index_text(const Dimensions& dimensions, std::uint32_t element);

} // namespace kaldran::debugger
