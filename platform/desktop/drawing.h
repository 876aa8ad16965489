// Fonts, and drawing text in the window. Text stands on the grid of the selected font: a position counts for the cell
// that it lies in. What falls outside the client area is dropped.
#pragma once

#include "platform/desktop/text_page.h"

#include <functional>
#include <string_view>

namespace kaldran::desktop {

// Fonts last as long as the window.
using Font = const BitmapFont*;

struct DeviceContext {
    TextPage* page = nullptr;
    Rgb text_colour = 0;
    Rgb background_colour = 0;
};

DeviceContext GetDC();

enum StockObject { OEM_FIXED_FONT };

Font GetStockObject(StockObject object);

// Calls `procedure` for each size of the face. Only "Terminal" has any, and only on the host's display.
void EnumFonts(std::string_view face, const std::function<void(Font)>& procedure);

// Comes before SetWindowPos, which lays the grid out.
void SelectObject(DeviceContext& context, Font font);

// The size of a cell of the selected font.
PixelSize GetTextMetrics(const DeviceContext& context);

void SetTextColor(DeviceContext& context, Rgb colour);
void SetBkColor(DeviceContext& context, Rgb colour);

// The text is in code page 437.
void ExtTextOut(DeviceContext& context, int x, int y, std::string_view text);

// Moves what `area` shows down by `distance` pixels, or up when that is negative, without leaving the area. What is
// uncovered stays as it was.
void ScrollDC(DeviceContext& context, int distance, Rect area);

} // namespace kaldran::desktop
