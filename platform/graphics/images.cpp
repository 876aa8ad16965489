/*
 * Copies rectangles of pixels between the screen and an Image, and works out how many bytes such
 * an image would take in the adapter's layout. getimage has imagesize judge the rectangle first,
 * then reads through the unclipped canvas, while putimage merges into the viewport's canvas. Both
 * go through visit_pixels, which pairs each visible pixel with its place in the image.
 */
#include "platform/graphics/images.h"

#include <algorithm>
#include <bit>

namespace kaldran::graphics {
namespace {

constexpr int kHeaderBytes = 6;
constexpr int kPixelsPerPlaneByte = 8;

// Works in int, so kPutNot gives a negative number; putimage needs pixel_of to turn the result
// back into a colour number.
int combined(int operation, Pixel screen, Pixel image)
{
    switch (operation) {
    case kPutXor:
        return screen ^ image;
    case kPutOr:
        return screen | image;
    case kPutAnd:
        return screen & image;
    case kPutNot:
        return ~image;
    default:
        return image;
    }
}

// Calls `visit` with each visible pixel under an image at `area`, and the index of the image's own pixel there.
template <typename Visit>
void visit_pixels(const Canvas& canvas, const Rect& area, Visit visit)
{
    // Only the loop is cut to the visible part. The index still counts from the corner of `area`,
    // so an image that hangs over the left or top edge keeps its alignment.
    const Rect shown = overlap(area, canvas.visible());
    for (int y = shown.top; y <= shown.bottom; ++y) {
        for (int x = shown.left; x <= shown.right; ++x)
            visit(canvas.at({x, y}), static_cast<std::size_t>((y - area.top) * area.width() + x - area.left));
    }
}

} // namespace

std::uint16_t imagesize(const Graphics& state, int left, int top, int right, int bottom)
{
    const Rect area = rect_between({left, top}, {right, bottom});
    // The highest colour number has one bit set for each plane: 15 gives 4. A row of 10 pixels
    // then takes 4 * 2 = 8 bytes, since each plane is rounded up to whole bytes.
    const std::int64_t planes = std::popcount(static_cast<unsigned>(getmaxcolor(state)));
    const std::int64_t row_bytes = planes * ((area.width() + kPixelsPerPlaneByte - 1) / kPixelsPerPlaneByte);
    return static_cast<std::uint16_t>(std::min<std::int64_t>(kHeaderBytes + row_bytes * area.height(), kImageTooLarge));
}

Image getimage(Graphics& state, int left, int top, int right, int bottom)
{
    if (!check_argument(state, imagesize(state, left, top, right, bottom), kImageTooLarge - 1))
        return {};
    const Rect area = rect_between({left, top}, {right, bottom});
    Image image{{area.width(), area.height()},
                std::vector<Pixel>(static_cast<std::size_t>(area.width() * area.height()))};
    visit_pixels(unclipped_canvas(state), area, [&](Pixel screen, std::size_t index) { image.pixels[index] = screen; });
    return image;
}

void putimage(Graphics& state, int left, int top, const Image& image, int operation)
{
    if (!check_argument(state, operation, kPutNot))
        return;
    const Rect area{left, top, left + image.size.width - 1, top + image.size.height - 1};
    visit_pixels(drawing_canvas(state), area, [&](Pixel& screen, std::size_t index) {
        screen = pixel_of(state, combined(operation, screen, image.pixels[index]));
    });
}

} // namespace kaldran::graphics
