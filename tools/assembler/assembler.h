// The build-time assembler: DSP source text becomes a program at fixed addresses. docs/writing-dsp-programs.md
// describes the language.
#pragma once

#include "debugger/program/coff/coff_writer.h"

#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace kaldran::tools {

using SymbolValues = std::map<std::string, std::uint32_t, std::less<>>;

struct SourceText {
    std::string name; // for messages; .include looks in its folder
    std::string text;
};

struct AssemblyOptions {
    SymbolValues defines;
    WordAddress origin; // where the first section lies unless it names an address
};

struct AssembledProgram {
    debugger::CoffOutput coff;
    WordAddress entry;
    SymbolValues symbols;              // every label and constant
    std::set<std::string> globals;     // those that .global names
    std::vector<std::string> includes; // the files that .include read
    std::vector<std::string> errors;   // "file:line: message"; with any, the rest is of no use
};

// The sources are read one after the other as one text, so there is nothing to link.
AssembledProgram assemble(std::span<const SourceText> sources, const AssemblyOptions& options = {});

} // namespace kaldran::tools
