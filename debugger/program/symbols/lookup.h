// Finding symbols by name and by address, as seen from the current scope. Names are compared exactly. A `file` or
// `module` argument narrows the search; absence is a null result, and is never reported.
#pragma once

#include "debugger/program/symbols/symbols.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace kaldran::debugger {

enum class FunctionKinds {
    Compiled,     // C functions only
    WithAssembly, // also the "$ASM$" pseudo-functions
    All,          // also the routines that an assembly file declares
};

struct FoundVariable {
    const VariableSym* variable = nullptr;
    FunctionSym* function = nullptr; // set for a local
    ObjectModule* module = nullptr;
};

struct FoundTag {
    TagSym* tag = nullptr;
    FunctionSym* function = nullptr; // set for a tag declared in a block
};

FunctionSym* sym_function_at(WordAddress address, FunctionKinds kinds = FunctionKinds::Compiled);
FunctionSym* sym_find_function(std::string_view name, const SourceFile* file = nullptr, ObjectModule* module = nullptr);

// Lets the user pick one of the function's namesakes; null when the popup was closed without a choice.
FunctionSym* sym_disambiguate(FunctionSym& function);

// Locals in scope come first, then statics, then globals.
FoundVariable sym_find_variable(std::string_view name, const SourceFile* file = nullptr,
                                ObjectModule* module = nullptr);

// Where the function of that name starts, or else where the variable lies.
std::optional<WordAddress> sym_address_of(std::string_view name);

// The local that is in scope in one of the function's frames, else a static local.
const VariableSym* sym_find_local(FunctionSym& function, std::string_view name);

// The first variable, in lookup order, from whose start to the word past its end the address lies.
const VariableSym* sym_data_at(WordAddress address);

// The stack variable that the code at the address reaches with this offset from the frame pointer.
const VariableSym* sym_local_at_offset(std::int32_t frame_offset, WordAddress address);

// A label of the function; without a function, a global label.
const VariableSym* sym_label_at(FunctionSym* function, WordAddress address);

FoundTag sym_find_tag(std::string_view name, const SourceFile* file = nullptr);
TagSym* sym_tag_by_index(std::uint32_t symbol_index);

// The tag of a variable whose basic type is a structure, union or enumeration.
TagSym* sym_tag_of(const VariableSym& variable);

const VariableSym* sym_find_member(TagSym& tag, std::string_view name);
const VariableSym* sym_member_by_value(TagSym& tag, std::uint32_t value);
std::optional<std::uint32_t> sym_find_enum_value(std::string_view name, const SourceFile* file = nullptr);

// By its path, or by its file's name.
SourceFile* sym_find_source_file(std::string_view name);

} // namespace kaldran::debugger
