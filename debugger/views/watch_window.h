// WATCH windows: one row for each watched expression. An empty window name means the plain WATCH window.
#pragma once

#include "debugger/program/expr/formats.h"
#include "debugger/shell/ui/window.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kaldran::debugger {

// "WATCH", or "WATCH" and the name in upper case.
std::string view_watch_name(std::string_view window_name);
TextWindow* view_watch_find(std::string_view window_name);

// The row gets a copy of the expression. The first watch opens the window.
void view_watch_add(std::string_view label, const ExprNode& expression, FormatLetter letter,
                    std::string_view window_name);

// Rows count from 1. Deleting the last watch closes the window.
void view_watch_delete(std::int32_t index, std::string_view window_name);

// Closes one window, if there is one. view_watch_close_all (shell_calls.h) closes them all.
void view_watch_clear(TextWindow* window);

void view_watch_handler(TextWindow& window, WindowMessage message);

} // namespace kaldran::debugger
