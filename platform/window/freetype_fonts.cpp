// Reads bitmap font files with FreeType.
#include "platform/code_page.h"
#include "platform/window/bitmap_font.h"

#include <algorithm>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace kaldran {
namespace {

// FreeType states these metrics in 64ths of a pixel: 640 units are 10 pixels, and a remainder is
// dropped.
constexpr int kUnitsPerPixel = 64;

int whole_pixels(FT_Pos units)
{
    return static_cast<int>(units / kUnitsPerPixel);
}

// Leaves the glyph in the face's single slot, where the next load overwrites it, so it has to be
// used at once. Index 0 stands for a missing character and counts as a failure; otherwise the
// font's substitute box would be drawn.
bool load_glyph(FT_Face face, char32_t code)
{
    const FT_UInt index = FT_Get_Char_Index(face, code);
    return index != 0 && FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0 &&
           face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
}

void copy_loaded_glyph(FT_Face face, BitmapFont& font, std::uint8_t character)
{
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    const int left = face->glyph->bitmap_left;
    // The glyph's top is measured up from the baseline and the cell's rows down from the ascender:
    // an ascender of 12 and a top of 10 put the first row at 2.
    const int top = whole_pixels(face->size->metrics.ascender) - face->glyph->bitmap_top;
    const int right = std::min(left + static_cast<int>(bitmap.width), font.cell.width);
    const int bottom = std::min(top + static_cast<int>(bitmap.rows), font.cell.height);
    // Parts of a glyph that reach outside the cell are cut off here, since they would land in a
    // neighbouring row or character.
    for (int y = std::max(top, 0); y < bottom; ++y) {
        const std::uint8_t* row = bitmap.buffer + (y - top) * bitmap.pitch;
        // Eight pixels share a byte, the leftmost in the highest bit: pixel 10 of a row is in byte
        // 1, shifted down by 5.
        for (int x = std::max(left, 0); x < right; ++x)
            font.ink[font.pixel_index(character, x, y)] = row[(x - left) / 8] >> (7 - (x - left) % 8) & 1;
    }
}

// The width that a font file states for a size is an average, so the cell's is taken from a letter.
std::optional<BitmapFont> read_size(FT_Face face, int size)
{
    if (FT_Select_Size(face, size) != 0 || !load_glyph(face, 'M'))
        return std::nullopt;
    // The advance is that of the 'M' just loaded, so it has to be read before the loop below loads
    // other glyphs.
    BitmapFont font{{whole_pixels(face->glyph->advance.x), face->available_sizes[size].height}};
    if (font.cell.width <= 0 || font.cell.height <= 0)
        return std::nullopt;
    // The new bytes are 0, which keeps characters without a glyph blank.
    font.ink.resize(std::size_t{kFontCharacters} * font.cell.width * font.cell.height);
    for (int code = 0; code < kFontCharacters; ++code) {
        const auto character = static_cast<std::uint8_t>(code);
        if (load_glyph(face, pc_character_to_unicode(character)))
            copy_loaded_glyph(face, font, character);
    }
    return font;
}

} // namespace

std::vector<BitmapFont> read_font_file(const std::string& host_path)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return {};
    // The library takes its faces with it.
    const std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> owner(library, FT_Done_FreeType);
    FT_Face face = nullptr;
    if (FT_New_Face(library, host_path.c_str(), 0, &face) != 0)
        return {};

    // A font without a Unicode table has ASCII in its own.
    if (!face->charmap && face->num_charmaps > 0)
        FT_Set_Charmap(face, face->charmaps[0]);

    std::vector<BitmapFont> sizes;
    // A size that cannot be used is left out, and the others are still returned.
    for (int size = 0; size < face->num_fixed_sizes; ++size) {
        if (std::optional<BitmapFont> font = read_size(face, size))
            sizes.push_back(std::move(*font));
    }
    return sizes;
}

} // namespace kaldran
