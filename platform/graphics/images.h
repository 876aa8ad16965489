// Rectangles of pixels taken from the screen and put back.
#pragma once

#include "platform/graphics/graphics.h"

namespace kaldran::graphics {

struct Image {
    PixelSize size;
    std::vector<Pixel> pixels;
};

constexpr std::uint16_t kImageTooLarge = 0xFFFF;

// The bytes that the image takes in the adapter's own layout, which must fit a segment.
std::uint16_t imagesize(const Graphics& state, int left, int top, int right, int bottom);

// The viewport does not clip it, and what lies off the screen is background. Too large an image comes back empty.
Image getimage(Graphics& state, int left, int top, int right, int bottom);

// `operation` is a PutOperation.
void putimage(Graphics& state, int left, int top, const Image& image, int operation);

} // namespace kaldran::graphics
