#include "debugger/shell/ui/colors.h"

#include "platform/search.h"

#include <array>

namespace kaldran::debugger {
namespace {

std::array<ColorEntry, kScreenElementCount> colors = {{
    {"MENU_BAR", 0x21},   {"MENU_BORDER", 0x37},  {"MENU_ENTRY", 0x30},   {"MENU_CMD", 0x34},    {"MENU_HILITE", 0x1F},
    {"MENU_HICMD", 0x1C}, {"WIN_BORDER", 0x07},   {"WIN_HIBORDER", 0x06}, {"WIN_TEXT", 0x03},    {"WIN_RESIZE", 0x0F},
    {"FIELD_TEXT", 0x07}, {"FIELD_HILITE", 0x0F}, {"FIELD_EDIT", 0x30},   {"FIELD_LABEL", 0x03}, {"FIELD_ERROR", 0x04},
    {"CMD_PROMPT", 0x31}, {"CMD_INPUT", 0x31},    {"CMD_CURSOR", 0x13},   {"CMD_ECHO", 0x06},    {"ASM_TEXT", 0x07},
    {"ASM_DATA", 0x07},   {"ASM_CDATA", 0x0F},    {"ASM_LABEL", 0x03},    {"ASM_CLABEL", 0x0B},  {"BACKGROUND", 0x21},
    {"BLANKS", 0x07},     {"DEBUG_MSG", 0x20},    {"ERROR_MSG", 0x4F},    {"FILE_LINE", 0x06},   {"FILE_EOF", 0x70},
    {"FILE_TEXT", 0x07},  {"FILE_BRK", 0x0F},     {"FILE_PC", 0x17},      {"FILE_PC_BRK", 0x1F},
}};

// From PROF_MARK_ENABLED on.
constexpr std::uint8_t kFixedColors[] = {0x02, 0x8B, 0x04, 0x0C, 0x07, 0x0F};

constexpr BorderSet border_set(std::string_view clockwise)
{
    return {clockwise[0], clockwise[1], clockwise[2], clockwise[3],
            clockwise[4], clockwise[5], clockwise[6], clockwise[7]};
}

constexpr BorderSet kBorderSets[kBorderSetCount] = {
    border_set("\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA"), // double line
    border_set("\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3"), // single line
    border_set("\xB1\xB1\xB1\xBA\xBC\xCD\xC8\xBA"), // double line under a shaded top
    border_set("\xB0\xB0\xB0\xBA\xBC\xCD\xC8\xBA"), // and under a lightly shaded one
    border_set("\xDE\xDF\xDD\xDD\xDD\xDC\xDE\xDE"), // half blocks
    border_set("\xDB\xDF\xDB\xDB\xDB\xDC\xDB\xDB"), // full sides, half top and bottom
    border_set("\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB"), // full blocks
    border_set("\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1"), // shaded
    border_set("\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0"), // lightly shaded
    border_set("\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7"), // two sets for a font that redefines these codes
    border_set("\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF"),
};

} // namespace

std::span<ColorEntry, kScreenElementCount> scr_colors()
{
    return colors;
}

Attribute scr_color(ScreenElement element)
{
    return element < kScreenElementCount ? colors[element].attribute : kFixedColors[element - kScreenElementCount];
}

ColorEntry* scr_find_color(std::string_view name)
{
    return find_by(colors, &ColorEntry::name, name);
}

const BorderSet& scr_border_set(int number)
{
    return kBorderSets[number];
}

BorderStyles& scr_border_styles()
{
    static BorderStyles styles;
    return styles;
}

} // namespace kaldran::debugger
