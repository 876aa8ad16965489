// What the board tools all say in the same way: the banner, the page pause and the error line.
#pragma once

#include "boards/access/k3x.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kaldran::boards {

// An empty line, the title with its version, the maker's line and another empty line.
std::string tool_banner(std::string_view title, std::string_view version);

// Opens the K3X-API and gives the line that introduces the board, with the empty one after it.
BoardResult<std::string> tool_open_k3x(K3xApiState& api, Port io_base);

// Blanks the row that the cursor is on, and leaves the cursor at its start.
void tool_clear_line();

// After that many empty lines, asks for a key and takes the question off the screen again. True for ESC.
// Someone at the keyboard whose output goes to a pipe or a file would not see the question, and is not asked.
bool ld_page_pause(int blank_lines);

// A row of a tool's table of errors. "%s" in the text stands for the name of the board.
struct ErrorText {
    int code;
    std::string_view text;
};

// Nothing if the table lacks the code.
std::optional<std::string> tool_error_text(std::span<const ErrorText> table, int code,
                                           std::string_view board_name = {});

// The two forms of the line for a code that has no text.
constexpr std::string_view kUnknownErrorFormat = "error: #%i (call Ostrel Systems Ltd)";
constexpr std::string_view kInternalErrorFormat = "internal error #%i (call Ostrel Systems Ltd)";

} // namespace kaldran::boards
