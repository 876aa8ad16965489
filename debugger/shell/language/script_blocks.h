// The control lines of a TAKE script: IF, IFPROC, ELSE, ENDIF, LOOP, ENDLOOP and ECHO.
#pragma once

#include "debugger/program/expr/expr.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kaldran::debugger {

struct IfBlock {
    bool active = false;
    bool skipping = false;
};

struct LoopBlock {
    bool active = false;
    bool done = false;  // the body is being skipped
    ExprTree condition; // null in a counted loop
    std::uint32_t remaining = 0;
    std::size_t body = 0; // the position of the line after LOOP
};

// One running script. It has one block of each kind, so blocks of the same kind do not nest.
struct TakeFrame {
    std::string text;
    std::size_t position = 0; // of the next line
    bool echo = false;
    IfBlock if_block = {};
    LoopBlock loop = {};
};

// Acts on a control line. True when the line is instead a command, and is not being skipped.
[[nodiscard]] bool take_control_line(std::string_view line, TakeFrame& frame);

} // namespace kaldran::debugger
