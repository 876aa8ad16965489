/*
 * Checks the layout, scaling and lookup of fonts by comparing small drawings dot by dot. The
 * fixture supplies a bitmap font with one known character, and the stroked fonts are written to a
 * scratch folder that initgraph gets as its path. Only the last test needs the installed fonts,
 * and it is skipped without them.
 */
#include "platform/graphics/text.h"
#include "tests/platform/graphics/graphics_bench.h"
#include "tests/support/scratch_folder.h"

namespace kaldran::test {
namespace {

using namespace graphics;

class Text : public GraphicsBench {
protected:
    // A bitmap font whose only character, "L", has three dots in the top-left corner of its cell.
    Text()
    {
        // The cells start out as zeros, so every character but "L" is blank, the space included.
        BitmapFont& font = state.fonts.bitmap.emplace(BitmapFont{{8, 8}, Bytes(8 * 8 * kFontCharacters)});
        for (const Point dot : {Point{0, 0}, Point{0, 1}, Point{1, 1}})
            font.ink[font.pixel_index('L', dot.x, dot.y)] = 1;
    }
};

TEST_F(Text, BitmapTextIsMagnifiedJustifiedAndTurned)
{
    outtext(state, "L");
    // The first call moved the position by one cell, so this "L" starts at x = 8 and leaves x at
    // 16.
    outtext(state, "L");
    EXPECT_EQ(getx(state), 16);
    expect_picture({"F.......F..", "FF......FF."});

    settextstyle(state, kBitmapFont, kHorizontal, 2);
    settextjustify(state, kRight, kCentre);
    // Two cells of 8 dots, doubled, are 32 wide and end at x = 33, so the "L" starts at x = 1. The
    // height of 16, centred on y = 8, starts at row 0.
    outtextxy(state, 33, 8, "L ");
    expect_picture({".FF...", ".FF...", ".FFFF.", ".FFFF.", "......"});

    settextstyle(state, kBitmapFont, kUpwards, 1);
    settextjustify(state, kLeft, kBottom);
    moveto(state, 1, 3);
    outtext(state, "L");
    // Text that runs upwards leaves x where it was.
    EXPECT_EQ(getx(state), 1);
    expect_picture({"....", "..F.", ".FF.", "...."});
}

TEST_F(Text, AStrokedFontIsFoundAlongThePathAndScaled)
{
    // A blank of width 2, and a "!" of width 4 with two strokes; its record is broken over two lines.
    const ScratchFolder folder;
    // Coordinates are letters counted from "R", so "PT" sets the bounds -2 and 2, and the pair "
    // R" lifts the pen between the strokes.
    folder.write("fonts/marks.jhf", "    1  1QS\n    2  6PTPBRB R\nPDPE\n");
    // The record promises 40 pairs but holds one.
    folder.write("fonts/broken.jhf", "    1 40QS\n");
    initgraph(state, kBestDriver, 0, folder.path("nowhere") + ";" + folder.path("fonts"));

    EXPECT_EQ(installuserfont(state, "absent"), -8);
    EXPECT_EQ(graphresult(state), GraphicsError::FontNotFound);
    EXPECT_EQ(installuserfont(state, "broken"), -13);
    // The name is found whatever its case, in the second folder of the path. The failed attempts
    // used up no number, so the font gets 11, the first after 0 to 10.
    EXPECT_EQ(installuserfont(state, "MARKS"), 11);
    settextstyle(state, 12, kHorizontal, 4);
    EXPECT_EQ(graphresult(state), GraphicsError::InvalidFontNumber);

    settextstyle(state, 11, kHorizontal, 4);
    outtextxy(state, 0, 0, "! !");
    expect_picture({"FFF...FFF.", "..........", "F.....F...", "F.....F..."});

    for (const auto& [size, height] : {std::pair{1, 16}, {7, 64}, {10, 128}}) {
        settextstyle(state, 11, kHorizontal, size);
        EXPECT_EQ(textheight(state, "!"), height);
    }

    // The width of 10 at size 4 is doubled to 20, and the height is halved.
    setusercharsize(state, 2, 1, 1, 2);
    EXPECT_EQ(textwidth(state, "! !"), 20);
    EXPECT_EQ(textheight(state, "! !"), 16);
    outtextxy(state, 0, 0, "!");
    expect_picture({"FFFFF.", "F.....", "F.....", "......"});
}

TEST_F(Text, EveryInstalledFontDraws)
{
    if (!load_graphics_font() || !find_stroked_font("futural", ""))
        GTEST_SKIP() << "the fonts are not installed";
    // The fixture's font has no "H", so it must go before the bitmap font is tried.
    state.fonts.bitmap.reset();
    for (int font = 0; font <= 10; ++font) {
        cleardevice(state);
        settextstyle(state, font, kHorizontal, 4);
        outtextxy(state, 0, 0, "H");
        EXPECT_EQ(graphresult(state), GraphicsError::None) << font;
        EXPECT_THAT(picture_of(state, textwidth(state, "H"), textheight(state, "H")),
                    testing::Contains(testing::HasSubstr("FFF")))
            << font;
    }
}

} // namespace
} // namespace kaldran::test
