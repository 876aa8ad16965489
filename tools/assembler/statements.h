// The kinds of statement. Each takes the cursor behind the directive's name.
#pragma once

#include "tools/assembler/pass.h"

namespace kaldran::tools {

// Sections, data and constants.
std::span<const Directive> data_directives();

// What the debugger needs to show a program as C source.
std::span<const Directive> debug_directives();

// Takes the rest of the line, mnemonic included.
void assemble_instruction(Pass& pass, Cursor& cursor);

// After the last line.
void finish_cinit(Pass& pass, Cursor& cursor);
void finish_debug_info(Pass& pass, Cursor& cursor);

} // namespace kaldran::tools
