// Turns the symbol table of a module's object file into records. Each reader is false when the table is damaged: an
// index that leads backwards or out of the table, or a block or structure without its end.
#pragma once

#include "debugger/program/symbols/modules.h"

#include <string>
#include <string_view>

namespace kaldran::debugger {

// The type word of a routine that an assembly file declares.
constexpr CTypeWord kAssemblyRoutineType(std::uint16_t{0xA0});

// The symbol pass: files, tags, functions and variables, and unless option -v is on all blocks and line tables.
[[nodiscard]] bool sym_read_all(ObjectModule& module);

// These leave the table present, with what could be read of it.
[[nodiscard]] bool sym_load_blocks(FunctionSym& function);
[[nodiscard]] bool sym_load_members(TagSym& tag);

enum class NameForm { Short, Full };

// Empty, after a message, when the name does not decode.
std::string sym_display_name(std::string_view raw_name, CTypeWord type, NameForm form = NameForm::Short);

std::string_view sym_skip_underscore(std::string_view name);

} // namespace kaldran::debugger
