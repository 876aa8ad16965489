/*
 * Turns drawing calls that speak in pixels into edits of the glyph grid of the one TextPage in the
 * desktop state. A device context points at that page and adds two colours of its own, so contexts
 * share the font and the contents but not the colours. Positions are divided by the cell of the
 * selected font, which therefore has to be set first. Text output and scrolling raise the page's
 * revision, by which a display knows that it has to show the page again.
 */
#include "platform/desktop/drawing.h"

#include "platform/desktop/desktop_state.h"

#include <algorithm>

namespace kaldran::desktop {

DeviceContext GetDC()
{
    return {&desktop_state().page};
}

Font GetStockObject(StockObject /*object*/)
{
    return &desktop_state().display->stock_font();
}

void EnumFonts(std::string_view face, const std::function<void(Font)>& procedure)
{
    if (face != "Terminal")
        return;
    for (const BitmapFont& font : desktop_state().display->terminal_fonts())
        procedure(&font);
}

void SelectObject(DeviceContext& context, Font font)
{
    context.page->font = font;
}

PixelSize GetTextMetrics(const DeviceContext& context)
{
    return context.page->font->cell;
}

void SetTextColor(DeviceContext& context, Rgb colour)
{
    context.text_colour = colour;
}

void SetBkColor(DeviceContext& context, Rgb colour)
{
    context.background_colour = colour;
}

void ExtTextOut(DeviceContext& context, int x, int y, std::string_view text)
{
    const PixelSize cell = GetTextMetrics(context);
    // With cells of 8 by 16, the position x 20, y 40 gives column 2 of row 2.
    const std::span<Glyph> glyphs = context.page->rest_of_row(y / cell.height, x / cell.width);
    // The text is cut to what is left of the row, so it neither wraps nor writes past the grid. A
    // start outside the page gives an empty span and writes nothing.
    std::ranges::transform(text.substr(0, glyphs.size()), glyphs.begin(), [&](char character) {
        return Glyph{context.text_colour, context.background_colour, static_cast<std::uint8_t>(character)};
    });
    ++context.page->revision;
}

void ScrollDC(DeviceContext& context, int distance, Rect area)
{
    const PixelSize cell = GetTextMetrics(context);
    const int top = area.top / cell.height;
    const int bottom = area.bottom / cell.height;
    const int left = area.left / cell.width;
    const int down = distance / cell.height;
    const auto width = static_cast<std::size_t>(area.right / cell.width - left);
    // Counts the rows whose source also lies in the area. Nothing is copied when the distance is
    // less than one cell or at least the height of the area.
    for (int step = 0; down != 0 && step < bottom - top - std::abs(down); ++step) {
        // The order keeps a row from being overwritten before it is read. For rows 2 to 9 moved
        // down by 3, rows 9 to 5 are filled from 6 to 2; moved up by 3, rows 2 to 6 are filled
        // from 5 to 9.
        const int row = down > 0 ? bottom - 1 - step : top + step;
        const std::span<Glyph> from = context.page->rest_of_row(row - down, left);
        const std::span<Glyph> to = context.page->rest_of_row(row, left);
        // Rows outside the page come as empty spans, so the smallest size makes this copy nothing.
        std::copy_n(from.begin(), std::min({width, from.size(), to.size()}), to.begin());
    }
    ++context.page->revision;
}

} // namespace kaldran::desktop
