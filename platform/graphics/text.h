// Text in the current colour, font, direction, size and justification.
#pragma once

#include "platform/graphics/graphics.h"

namespace kaldran::graphics {

// The 8 x 8 font. Ten stroked fonts follow it, and then those of installuserfont.
constexpr int kBitmapFont = 0;

// Sizes go from 1 to 10. They magnify the bitmap font, and a stroked font has its own size at 4. This one stands for
// the scale of setusercharsize.
constexpr int kUserSize = 0;

void settextstyle(Graphics& state, int font, int direction, int size);
void settextjustify(Graphics& state, int horizontal, int vertical);

// Also selects kUserSize for a stroked font.
void setusercharsize(Graphics& state, int x_times, int x_divisor, int y_times, int y_divisor);

// The number of the font in that file (see stroked_font.h), or a GraphicsError.
int installuserfont(Graphics& state, std::string_view name);

// Along and across the text, whatever its direction.
int textwidth(const Graphics& state, std::string_view text);
int textheight(const Graphics& state, std::string_view text);

void outtextxy(Graphics& state, int x, int y, std::string_view text);

// At the current position, which moves along with horizontal text that is justified to the left.
void outtext(Graphics& state, std::string_view text);

} // namespace kaldran::graphics
