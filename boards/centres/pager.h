// A control centre's output, with its lines counted so that a long text can pause before it scrolls away.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kaldran::boards {

struct Pager {
    bool paging = false;
    int lines = 0;
};

void cc_put_text(Pager& pager, std::string_view text);

// These two do nothing while paging is off. The pause is true for ESC.
bool cc_page_pause(const Pager& pager, int blank_lines);
void cc_blank_lines(const Pager& pager, int count);

// Pauses if the line just printed has filled the screen. True for ESC.
bool cc_pause_when_full(Pager& pager);

// A screenful of a usage text, and the empty lines that fill it.
struct UsagePage {
    std::string text;
    int blank_lines = 0;
};

// Pauses between the pages, and stops at ESC.
void cc_usage(Pager& pager, std::span<const UsagePage> pages);

} // namespace kaldran::boards
