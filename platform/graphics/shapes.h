// Lines, shapes and fills, in the current colour, line style and fill style. The write mode applies to line, lineto,
// linerel, rectangle and drawpoly. Curves take the line's thickness but not its pattern.
#pragma once

#include "platform/graphics/graphics.h"

namespace kaldran::graphics {

Pen outline_pen(const Graphics& state);
Brush fill_brush(const Graphics& state);

void putpixel(Graphics& state, int x, int y, int colour);

void line(Graphics& state, int x1, int y1, int x2, int y2);
void lineto(Graphics& state, int x, int y);
void linerel(Graphics& state, int dx, int dy);
void rectangle(Graphics& state, int left, int top, int right, int bottom);

// Joins the points in order, without closing the figure.
void drawpoly(Graphics& state, std::span<const Point> points);

// Closed, filled by the even-odd rule, and outlined.
void fillpoly(Graphics& state, std::span<const Point> points);

// A bar has no outline.
void bar(Graphics& state, int left, int top, int right, int bottom);
void bar3d(Graphics& state, int left, int top, int right, int bottom, int depth, int with_top);

// Fills all that can be reached from the point without crossing the border colour.
void floodfill(Graphics& state, int x, int y, int border);

// Angles are degrees, counter-clockwise from three o'clock. A single radius is horizontal, and the shape is round on
// the monitor. All of these leave their centre and ends for getarccoords.
void circle(Graphics& state, int x, int y, int radius);
void arc(Graphics& state, int x, int y, int start, int end, int radius);
void ellipse(Graphics& state, int x, int y, int start, int end, int x_radius, int y_radius);
void fillellipse(Graphics& state, int x, int y, int x_radius, int y_radius);
void pieslice(Graphics& state, int x, int y, int start, int end, int radius);
void sector(Graphics& state, int x, int y, int start, int end, int x_radius, int y_radius);

} // namespace kaldran::graphics
