// Fixed-pitch bitmap fonts in the PC's character set, made from those that are installed on the host.
#pragma once

#include "platform/window/window_events.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kaldran {

constexpr int kFontCharacters = 256;

struct BitmapFont {
    PixelSize cell;

    // A byte for each pixel, not 0 where there is ink: the cells of code page 437 one after the other, row by row. A
    // character that the font lacks is blank.
    std::vector<std::uint8_t> ink;

    std::size_t pixel_index(std::uint8_t character, int x, int y) const
    {
        return (std::size_t{character} * cell.height + y) * cell.width + x;
    }

    bool has_ink(std::uint8_t character, int x, int y) const { return ink[pixel_index(character, x, y)] != 0; }
};

// The "Terminal" face, which is Terminus, in every size from the smallest up. Empty when it is not installed.
std::vector<BitmapFont> load_terminal_fonts();

// The 8 x 8 font of plain graphics text.
std::optional<BitmapFont> load_graphics_font();

// Every size in a font file. Empty when the file cannot be read or the kit was built without FreeType.
std::vector<BitmapFont> read_font_file(const std::string& host_path);

} // namespace kaldran
