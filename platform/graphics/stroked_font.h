// Fonts whose characters are drawn with lines, read from the Hershey data in .jhf files.
#pragma once

#include "platform/graphics/canvas.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kaldran::graphics {

// Every character lies in a box this high, at the font's own size.
constexpr int kStrokedFontHeight = 32;

// Points count from the top-left corner of the box.
struct StrokedGlyph {
    int width = 0;
    std::vector<std::vector<Point>> strokes;
};

// The glyphs from the blank upwards.
using StrokedFont = std::vector<StrokedGlyph>;

// Looks in the folders of `path`, which ";" separates (none is the current folder), and then among the installed
// fonts. A name without an extension gets ".jhf".
std::optional<std::string> find_stroked_font(std::string_view name, std::string_view path);

// Nothing when the file is not such a font.
std::optional<StrokedFont> read_stroked_font(std::string_view file);

} // namespace kaldran::graphics
