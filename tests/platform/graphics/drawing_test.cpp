/*
 * Draws with the graphics library directly, without a server, and compares the page with small
 * pictures in which each character is one pixel's colour in hexadecimal and a dot is colour 0.
 * Most tests set a style, draw near the upper left corner and call expect_picture(), after which
 * the next picture starts from an empty page while styles stay set. The last test looks for no
 * particular picture: it feeds extreme arguments to the calls, with and without a graphics mode.
 */
#include "platform/graphics/images.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text.h"
#include "tests/platform/graphics/graphics_bench.h"

#include <algorithm>
#include <set>

namespace kaldran::test {
namespace {

using namespace graphics;
using Drawing = GraphicsBench;

TEST_F(Drawing, LinesHaveTheirSlopeStyleAndThickness)
{
    line(state, 6, 2, 0, 0);
    expect_picture({"FF......", //
                    "..FFF...", //
                    ".....FF."});

    // The pattern is used from its top bit: 0xE400 is 1110 0100 and eight zeros, which sets pixels
    // 0, 1, 2 and 5.
    setlinestyle(state, kUserLine, 0xE400, kThin);
    moveto(state, 0, 0);
    linerel(state, 7, 0);
    EXPECT_EQ(getx(state), 7);
    setlinestyle(state, kDotted, 0, kThick);
    // A thick line is three pixels wide and centred on its coordinates, so y = 2 covers rows 1 to
    // 3.
    line(state, 0, 2, 6, 2);
    expect_picture({"FFF..F..", //
                    "F...F...", //
                    "F...F...", //
                    "F...F...", //
                    "........"});
}

TEST_F(Drawing, ExclusiveOrDrawsEachCornerOnceAndUndoesItself)
{
    setwritemode(state, kPutXor);
    setcolor(state, 3);
    putpixel(state, 1, 0, 1);
    // Pixel 1 of the top row held 1, and 1 xor 3 is 2. A corner drawn by both of its sides would
    // cancel out to 0.
    rectangle(state, 0, 0, 3, 2);
    // Drawn once each way, the line vanishes only if both directions choose the same pixels.
    line(state, 0, 0, 4, 2);
    line(state, 4, 2, 0, 0);
    expect_picture({"3233.", //
                    "3..3.", //
                    "3333."});
}

TEST_F(Drawing, TheViewportMovesTheOriginAndClipsOnRequest)
{
    setviewport(state, 1, 1, 3, 2, 1);
    // The ends are 60000 apart, more than a 16-bit difference can hold, yet the line must still
    // pass exactly through the viewport's origin.
    line(state, -30000, -30000, 30000, 30000);
    expect_picture({"....", ".F..", "..F.", "...."});

    setviewport(state, 1, 1, 3, 2, 0);
    // Without clipping the bar runs one pixel beyond the viewport on each side, but
    // clearviewport() empties only the viewport itself.
    bar(state, -1, -1, 3, 2);
    clearviewport(state);
    expect_picture({"FFFFF.", "F...F.", "F...F.", "FFFFF.", "......"});

    // The right edge may be 639 at most. A refused viewport leaves the one before in force.
    setviewport(state, 0, 0, 640, 10, 1);
    EXPECT_EQ(graphresult(state), GraphicsError::InvalidArgument);
    EXPECT_EQ(getviewsettings(state).area, (Rect{1, 1, 3, 2}));
}

TEST_F(Drawing, CurvesFollowTheirAngles)
{
    setfillstyle(state, kSolidStyle, 2);
    fillellipse(state, 3, 3, 3, 3);
    expect_picture({"..FFF...", //
                    ".F222F..", //
                    "F22222F.", //
                    "F22222F.", //
                    "F22222F.", //
                    ".F222F..", //
                    "..FFF..."});

    // Angles run anticlockwise while y grows downwards: 270 degrees is the bottom, 90 the top.
    // From 270 to 90 the arc passes through 0 and so draws the right half.
    arc(state, 3, 3, 270, 90, 3);
    EXPECT_EQ(getarccoords(state).start, (Point{3, 6}));
    EXPECT_EQ(getarccoords(state).end, (Point{3, 0}));
    expect_picture({"...FF..", ".....F.", "......F", "......F", "......F", ".....F.", "...FF.."});

    pieslice(state, 3, 3, 90, 360, 3);
    expect_picture({"..FF...", //
                    ".F2F...", //
                    "F22F...", //
                    "F22FFFF", //
                    "F22222F", //
                    ".F222F.", //
                    "..FFF.."});

    // With a vertical radius of 0 the ellipse shrinks to a level line from x = 0 to 4.
    ellipse(state, 2, 0, 0, 360, 2, 0);
    expect_picture({"FFFFF.", "......"});
}

TEST_F(Drawing, PolygonsAndBarsAreFilledAndOutlined)
{
    setfillstyle(state, kSolidStyle, 2);
    // The last point does not repeat the first, so fillpoly() has to close the outline itself. The
    // notch at the top must stay empty.
    const Point notched[] = {{0, 0}, {4, 4}, {8, 0}, {8, 6}, {0, 6}};
    fillpoly(state, notched);
    expect_picture({"F.......F.", //
                    "FF.....FF.", //
                    "F2F...F2F.", //
                    "F22F.F22F.", //
                    "F222F222F.", //
                    "F2222222F.", //
                    "FFFFFFFFF."});

    // The back edges are shifted right by the depth of 4 and up by three quarters of it, 3. Only
    // the front is filled.
    bar3d(state, 0, 3, 4, 6, 4, 1);
    expect_picture({"....FFFFF", //
                    "..FF..FFF", //
                    ".F...F..F", //
                    "FFFFF...F", //
                    "F222F.FF.", //
                    "F222FF...", //
                    "FFFFF...."});
}

TEST_F(Drawing, EachFillStyleLooksDifferentAndNeighbouringFillsJoinUp)
{
    std::set<Picture> tiles;
    for (int style = kEmptyStyle; style < kUserFillStyle; ++style) {
        setfillstyle(state, style, 1);
        bar(state, 0, 0, 7, 7);
        tiles.insert(picture_of(state, 8, 8));
    }
    EXPECT_EQ(tiles.size(), kUserFillStyle);

    constexpr int kThinRisingLines = 3;
    setfillstyle(state, kThinRisingLines, 1);
    bar(state, 0, 0, 6, 2);
    // The second bar starts at page column 7. The pattern is counted from the page's corner, not
    // from the bar or the viewport, so the rising line goes on from column 6 to 8 across the seam.
    setviewport(state, 7, 0, 20, 20, 1);
    bar(state, 0, 0, 2, 2);
    expect_picture({"1.......1.", //
                    ".......1..", //
                    "......1..."});
}

TEST_F(Drawing, AFloodStopsAtItsBorderEvenWithAPatternInTheBorderColour)
{
    rectangle(state, 0, 0, 6, 4);
    line(state, 3, 0, 3, 2);
    // The pattern paints in the border colour itself, so the flood cannot tell its own pixels from
    // the border by looking at the page. It still has to get round the wall, through row 3, to the
    // right half.
    setfillpattern(state, {0xAA, 0xAA, 0xAA, 0x55, 0, 0, 0, 0}, 15);
    floodfill(state, 1, 1, 15);
    expect_picture({"FFFFFFF..", //
                    "F.FFF.F..", //
                    "F.FFF.F..", //
                    "FF.F.FF..", //
                    "FFFFFFF.."});

    setfillstyle(state, kSolidStyle, 4);
    // No border is left on the page, so the flood must reach all of its pixels.
    floodfill(state, 320, 240, 15);
    EXPECT_EQ(std::ranges::count(state.pages[0], 4), 640 * 480);
}

TEST_F(Drawing, ImagesGoBackWithEachPutOperation)
{
    putpixel(state, 0, 0, 0xA);
    // The image begins one column left of the page, where there is nothing to copy, so it holds
    // the colours 0 and A.
    const Image image = getimage(state, -1, 0, 0, 0);
    setfillstyle(state, kSolidStyle, 0xC);
    bar(state, 0, 0, 1, 4);
    for (int operation = kPutCopy; operation <= kPutNot; ++operation)
        putimage(state, 0, operation, image, operation);
    expect_picture({".A", "C6", "CE", ".8", "F5"});

    // Six bytes of header, then four planes of two rows; nine pixels need two bytes in each, which
    // makes 22.
    EXPECT_EQ(imagesize(state, 0, 0, 8, 1), 6 + 4 * 2 * 2);
    EXPECT_EQ(imagesize(state, 0, 0, 639, 479), kImageTooLarge);
}

// Every call with every combination of extremes; the sanitizers and the test's time limit do the checking.
void draw_extremes(Graphics& state)
{
    constexpr int kExtremes[] = {-32768, 0, 32767};
    for (int choice = 0; choice < 3 * 3 * 3 * 3; ++choice) {
        // The four numbers are the base-3 digits of `choice`, so the 81 rounds cover each
        // combination once.
        const int a = kExtremes[choice % 3], b = kExtremes[choice / 3 % 3];
        const int c = kExtremes[choice / 9 % 3], d = kExtremes[choice / 27];
        // Functions can share such a list only if their signatures are the same, hence the
        // separate loops.
        for (const auto draw : {line, rectangle, bar, fillellipse, setusercharsize, setrgbpalette})
            draw(state, a, b, c, d);
        for (const auto draw : {putpixel, circle, floodfill})
            draw(state, a, b, c);
        for (const auto draw : {linerel, setpalette})
            draw(state, a, b);
        for (const auto set : {setcolor, setbkcolor, setactivepage, setvisualpage})
            set(state, a);
        sector(state, a, b, c, d, d, c);
        bar3d(state, a, b, c, d, a, 1);
        fillpoly(state, std::array<Point, 3>{{{a, b}, {c, d}, {d, a}}});
        putimage(state, a, b, getimage(state, a, b, c, d), kPutNot);
        outtextxy(state, a, b, "\1Wide\377");
    }
}

TEST_F(Drawing, NoArgumentAndNoModeDoesHarm)
{
    settextstyle(state, 1, kUpwards, kUserSize);
    setusercharsize(state, 32767, 1, 32767, 1);
    setlinestyle(state, kDashed, 0, kThick);
    // Without clipping, coordinates can lead off the page, so the page's own edges are all that
    // stops a stray pixel.
    setviewport(state, 600, 440, 639, 479, 0);
    draw_extremes(state);
    EXPECT_LT(std::ranges::max(state.pages[0]), 16);

    closegraph(state);
    draw_extremes(state);
    line(state, 0, 0, 1, 1);
    // Reading the result also clears it, so the second call finds no error.
    EXPECT_EQ(graphresult(state), GraphicsError::NotInitialised);
    EXPECT_EQ(graphresult(state), GraphicsError::None);
}

} // namespace
} // namespace kaldran::test
