// The look of the screen that the user can change: the colours of its elements and the styles of the frames.
#pragma once

#include "debugger/shell_calls/screen_element.h"
#include "platform/text_cell.h"

#include <span>
#include <string_view>

namespace kaldran::debugger {

struct ColorEntry {
    std::string_view name;
    Attribute attribute;
};

// Indexed by ScreenElement.
std::span<ColorEntry, kScreenElementCount> scr_colors();
Attribute scr_color(ScreenElement element);

// The entry of exactly that name, or null.
ColorEntry* scr_find_color(std::string_view name);

// Characters of code page 437.
struct BorderSet {
    char top_left, top, top_right, right, bottom_right, bottom, bottom_left, left;
};

constexpr int kBorderSetCount = 11;
constexpr int kSingleLineBorder = 1;

const BorderSet& scr_border_set(int number);

// Numbers of border sets, each below kBorderSetCount.
struct BorderStyles {
    int active = 0;
    int inactive = kSingleLineBorder;
    int outline = kSingleLineBorder; // drawn while a window is moved or resized
};

BorderStyles& scr_border_styles();

} // namespace kaldran::debugger
