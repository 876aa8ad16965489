// The input row of the COMMAND window and its line editor.
#pragma once

#include "debugger/shell/ui/window.h"

#include <cstddef>
#include <string_view>

namespace kaldran::debugger {

// Enter executes the line. False for a key that the editor leaves to the window.
bool cmd_edit_line(TextWindow& window, Key key);
void cmd_draw_input(TextWindow& window);
std::size_t cmd_input_length();

// The whole prompt, with its closing blank.
void cmd_set_prompt(std::string_view prompt);

} // namespace kaldran::debugger
