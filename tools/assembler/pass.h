// One pass over the source. Passes are repeated, each with the addresses that the one before found, until none moves.
#pragma once

#include "tools/assembler/assembler.h"
#include "tools/assembler/c_declaration.h"
#include "tools/assembler/cursor.h"

namespace kaldran::tools {

struct Addresses {
    SymbolValues symbols;
    std::vector<WordAddress> section_starts;

    bool operator==(const Addresses&) const = default;
};

struct Section : debugger::CoffOutputSection {
    bool has_own_address = false; // the others follow the section before them

    bool is_bss() const { return (header.flags & debugger::kCoffSectionBss) != 0; }
    bool takes_memory() const { return !(header.flags & (debugger::kCoffSectionCopy | debugger::kCoffSectionDummy)); }
    WordAddress end() const { return header.load_address + header.size; }
};

// The symbol table as the debug directives build it. A position counts symbols; an index also counts auxiliary entries.
struct DebugInfo {
    std::vector<debugger::CoffOutputSymbol> symbols;
    std::uint32_t next_index = 0;
    TypeNames types;

    // The positions of what has been opened and not yet closed.
    std::optional<std::size_t> function;
    std::vector<std::size_t> blocks;
    std::optional<std::size_t> tag;
};

struct Pass {
    const AssemblyOptions& options;
    const Addresses& previous;

    Addresses found;
    std::vector<Section> sections;
    std::size_t current = 0;
    std::optional<std::size_t> cinit_count; // where the count of the open .cinit record lies
    std::optional<WordAddress> entry;
    std::set<std::string> globals;
    std::set<std::string> constants; // the symbols that are no labels
    std::vector<bool> conditions;    // of the open .if directives
    DebugInfo debug;

    // The current section. Until the source opens one, that is .text.
    Section& section();
    void open_section(const std::string& name, std::uint32_t flags, std::optional<WordAddress> address, Cursor& cursor);

    WordAddress here() { return section().end(); }
    void emit(std::uint32_t word, Cursor& cursor);
    void reserve(std::uint32_t count, Cursor& cursor);

    void define(const std::string& name, std::uint32_t value, Cursor& cursor);
    std::optional<std::uint32_t> value_of(std::string_view name);
};

struct Directive {
    std::string_view name;
    void (*run)(Pass&, Cursor&);
};

} // namespace kaldran::tools
