// The debug directives describe a variable as C declares it: "struct node *list[4]".
#pragma once

#include "debugger/program/coff/coff_format.h"
#include "debugger/program/coff/ctype_word.h"
#include "tools/assembler/cursor.h"

#include <map>
#include <vector>

namespace kaldran::tools {

struct CType {
    debugger::CTypeWord word;
    std::uint32_t bits = debugger::kScalarBits;
    std::uint32_t tag_index = 0;
    std::vector<std::uint16_t> dimensions; // the outermost first
};

// The typedefs and the tags declared so far, by their symbols' names.
struct TypeNames {
    std::map<std::string, CType> typedefs;
    std::map<std::string, CType> tags;
};

struct CDeclaration {
    std::string name; // as a symbol
    CType type;

    debugger::CoffAux aux() const;
};

// A function is declared with empty parentheses.
CDeclaration read_declaration(Cursor& cursor, const TypeNames& names);

// The compiler puts "_" before every name of the program. Its own names begin with "." or "$".
std::string symbol_name(std::string_view c_name);

} // namespace kaldran::tools
