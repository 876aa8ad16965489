/*
 * Finds font files by name in a fixed list of folders and shapes what read_font_file makes of them
 * into the two kinds of font that callers ask for. The terminal fonts are only sorted by height;
 * the graphics font is one 8 x 8 size whose blank characters are filled in from a second file.
 */
#include "platform/window/bitmap_font.h"

#include "platform/file_names.h"

#include <algorithm>

namespace kaldran {
namespace {

// Debian's folders first, then those of other systems.
constexpr std::string_view kFontFolders[] = {
    "/usr/share/fonts/opentype/terminus", "/usr/share/fonts/X11/misc", "/usr/share/fonts/terminus-fonts",
    "/usr/share/X11/fonts/misc",          "/usr/share/fonts/misc",     "/usr/local/share/fonts",
};

std::vector<BitmapFont> read_installed_font(std::string_view name)
{
    for (const std::string_view folder : kFontFolders) {
        // The first folder whose file yields at least one size wins; an unreadable file just moves
        // the search on.
        if (std::vector<BitmapFont> sizes = read_font_file(join_path(folder, name)); !sizes.empty())
            return sizes;
    }
    return {};
}

bool has_no_ink(const BitmapFont& font, std::uint8_t character)
{
    // The pixels of one character lie next to each other, so its whole cell can be scanned as one
    // range.
    const auto cell = font.ink.begin() + static_cast<std::ptrdiff_t>(font.pixel_index(character, 0, 0));
    return std::none_of(cell, cell + font.cell.width * font.cell.height, [](std::uint8_t ink) { return ink != 0; });
}

// Gives `font` the characters that it lacks from a narrower one of the same height, widened to fit.
void borrow_characters(BitmapFont& font, const BitmapFont& lender)
{
    for (int code = 0; code < kFontCharacters; ++code) {
        const auto character = static_cast<std::uint8_t>(code);
        if (!has_no_ink(font, character))
            continue;
        for (int y = 0; y < font.cell.height; ++y) {
            // Each column takes the lender's column at the same relative place: from 5 wide to 8
            // wide, columns 0 to 7 read 0, 0, 1, 1, 2, 3, 3, 4.
            for (int x = 0; x < font.cell.width; ++x)
                font.ink[font.pixel_index(character, x, y)] =
                    lender.has_ink(character, x * lender.cell.width / font.cell.width, y);
        }
    }
}

} // namespace

std::vector<BitmapFont> load_terminal_fonts()
{
    std::vector<BitmapFont> sizes = read_installed_font("terminus-bold.otb");
    std::ranges::sort(sizes, {}, [](const BitmapFont& font) { return font.cell.height; });
    return sizes;
}

// The font with the right look has only ASCII.
std::optional<BitmapFont> load_graphics_font()
{
    constexpr PixelSize kCell{8, 8};
    std::vector<BitmapFont> ascii = read_installed_font("clB8x8.pcf.gz");
    if (ascii.empty() || ascii.front().cell != kCell)
        return std::nullopt;
    for (const BitmapFont& lender : read_installed_font("5x8.pcf.gz")) {
        // Rows are copied without scaling, so a lender of another height would be read at the
        // wrong rows or beyond its cell.
        if (lender.cell.height == kCell.height)
            borrow_characters(ascii.front(), lender);
    }
    return std::move(ascii.front());
}

} // namespace kaldran
