// The call stack, the scope in which names are resolved, and the mapping between addresses and source lines.
#pragma once

#include "debugger/program/symbols/symbols.h"

#include <cstddef>
#include <optional>
#include <span>

namespace kaldran::debugger {

constexpr std::size_t kMaxCallFrames = 50;

struct CallFrame {
    FunctionSym* function = nullptr; // none when no function holds the PC; the frame is then the only one
    WordAddress pc;
    WordAddress frame_pointer;
    WordAddress stack_pointer;
};

constexpr int kNoLine = -1;

// One stretch of a source line's code.
struct LineSpan {
    FunctionSym* function = nullptr;
    WordAddress start;
    WordAddress end; // exclusive; never equal to the start while there is a function
    int line = kNoLine;
    int line_count = 0; // of the source lines that the stretch stands for

    bool holds(WordAddress address) const { return start <= address && address < end; }
};

// The line that holds the PC; without a function outside known code.
const LineSpan& scope_current();
FunctionSym* scope_function();
SourceFile* scope_source_file();

// Innermost frame first.
std::span<const CallFrame> scope_call_stack();

// Rebuilds the call stack and the scope from the target's registers. While the user's display mode is C, it also
// requests the mode that suits the code at the PC.
void scope_walk_call_stack();

// Moves the scope to another address of the current function, without asking the target.
void scope_move_to(WordAddress address);

// Empties the scope and the call stack.
void scope_clear();

std::optional<std::size_t> scope_frame_of_function(const FunctionSym& function, std::size_t first_index = 0);

// The frame pointer of the function's innermost frame.
std::optional<WordAddress> scope_frame_address(const FunctionSym& function);

// The stretch that holds an address of the function. The prologue counts as the function's first line.
LineSpan scope_line_at(FunctionSym& function, WordAddress address);

// Stretch number `occurrence` (from 1) of a line, or of the nearest line with code that comes before it.
std::optional<LineSpan> scope_line_address(const SourceFile& file, int line, int occurrence = 1);

} // namespace kaldran::debugger
