// Source files as a list of statements.
#pragma once

#include "tools/assembler/assembler.h"

namespace kaldran::tools {

struct SourceLine {
    std::string place; // "file:line"
    std::string text;  // without its comment, and never empty
};

// Puts included files in place of their .include lines, and joins a line that begins with "||" to the one before it.
// Fills in the program's includes and errors.
std::vector<SourceLine> read_source_lines(std::span<const SourceText> sources, AssembledProgram& program);

} // namespace kaldran::tools
