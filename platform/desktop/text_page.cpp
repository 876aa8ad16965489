/*
 * Lays out the grid for the selected font, and gives out views of its rows that stop at the row's
 * end.
 */
#include "platform/desktop/text_page.h"

namespace kaldran::desktop {

void TextPage::resize(PixelSize size)
{
    // Part cells are dropped: 645 by 410 pixels with 8 by 16 cells give 25 rows of 80. The font
    // must be set.
    rows = size.height / font->cell.height;
    columns = size.width / font->cell.width;
    glyphs.assign(static_cast<std::size_t>(rows) * columns, {});
    ++revision;
}

std::span<Glyph> TextPage::rest_of_row(int row, int column)
{
    if (row < 0 || row >= rows || column < 0 || column >= columns)
        return {};
    return std::span(glyphs).subspan(static_cast<std::size_t>(row) * columns + column, columns - column);
}

} // namespace kaldran::desktop
