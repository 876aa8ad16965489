/*
 * Sends graphics requests through the mailbox of a whole server and checks the words that come
 * back as well as the picture or window they lead to. The fixture joins a desktop in memory to the
 * server's own graphics library, and draw() turns an operation and its arguments into one request.
 * Outside graphics mode most operations are dropped with an empty reply, so a test has to call
 * start() before it draws. Settings and pictures last from one request to the next within a test.
 */
#include "nethost/graphics_operations.h"
#include "tests/nethost/mailbox_bench.h"
#include "tests/platform/graphics/graphics_bench.h"

#include <cstdlib>

namespace kaldran::test {
namespace {

using namespace nethost;
using testing::ElementsAre;
using testing::IsEmpty;

// The desktop is a base that comes first, so that it outlives the server.
class GraphicsRequests : protected FakeDesktop, public MailboxBench {
protected:
    GraphicsRequests()
    {
        // The warning about BGIPATH is compared word for word below, so the variable must not come
        // in from the tester's environment.
        unsetenv("BGIPATH");
        plug_into(library);
    }

    // The operation is the low half of the first argument word. The 0x7777 above it must make no
    // difference, and result and tag must come back as 0.
    Words draw(int operation, const Words& arguments = {})
    {
        const Reply answer = ask(SRV_GRAPHICS, 0, Words{halves(operation, 0x7777)} + arguments);
        EXPECT_EQ(answer.result, 0);
        EXPECT_EQ(answer.tag, 0);
        return answer.payload;
    }

    void start() { draw(GOP_INITGRAPH, {0, 0}); }

    graphics::Graphics& library = server.graphics.library;
};

TEST_F(GraphicsRequests, OutsideGraphicsModeOnlyFourOperationsGetThrough)
{
    // Leaves a result of 1 behind, so that the checks in draw() show graphics requests setting it
    // back to 0.
    ask(SRV_SYSTEM, 0, packed("exit 1"));
    EXPECT_THAT(draw(GOP_GETXY), IsEmpty());
    EXPECT_THAT(draw(GOP_DETECTGRAPH), ElementsAre(9, 2));
    EXPECT_THAT(draw(GOP_ENTER_TEXT), ElementsAre(0));
    draw(GOP_INITGRAPH, {9, 7});
    EXPECT_THAT(draw(GOP_GRAPHRESULT), IsEmpty());
    EXPECT_EQ(out, "-- Warning : BGIPATH undefined\n");

    start();
    for (const int unknown : {0x0000, 0x1007, 0x4002, 0x8000})
        EXPECT_THAT(draw(unknown), IsEmpty());
    draw(GOP_RESTORECRTMODE);
    EXPECT_FALSE(window_open);
    EXPECT_THAT(draw(GOP_GETXY), IsEmpty());

    draw(GOP_LEAVE_TEXT);
    EXPECT_TRUE(window_open);
    // Closing the library is not the same as leaving graphics mode: the line still reaches the
    // library, which notes error -1, and GRAPHRESULT is still answered.
    draw(GOP_CLOSEGRAPH);
    draw(GOP_LINE, {0, 0, 9, 9});
    EXPECT_THAT(draw(GOP_GRAPHRESULT), ElementsAre(0xFFFFFFFF));
}

TEST_F(GraphicsRequests, QueriesGiveBackWhatWasSet)
{
    start();
    EXPECT_THAT(draw(GOP_GETMODEINFO), ElementsAre(2, 15, 639, 479, 10000, 10000));

    draw(GOP_SETVIEWPORT, {1, 2, 300, 400, 1});
    EXPECT_THAT(draw(GOP_GETVIEWSETTINGS), ElementsAre(1, 2, 300, 400, 1));
    // Arguments count as signed 16-bit halves: x is 5 despite the 0xABCD above it, and 0xFFF0 is
    // -16, which takes y from 6 to -10, or 0xFFFFFFF6.
    draw(GOP_MOVETO, {0xABCD0005, 6});
    draw(GOP_MOVEREL, {1, 0xFFF0});
    EXPECT_THAT(draw(GOP_GETXY), ElementsAre(6, 0xFFFFFFF6));
    draw(GOP_ARC, {50, 60, 0, 90, 10});
    EXPECT_THAT(draw(GOP_GETARCCOORDS), ElementsAre(50, 60, 60, 60, 50, 50));

    draw(GOP_SETBKCOLOR, {4});
    draw(GOP_SETCOLOR, {9});
    draw(GOP_SETLINESTYLE, {4, 0xF00F, 3});
    draw(GOP_SETTEXTSTYLE, {0, 1, 5});
    draw(GOP_SETTEXTJUSTIFY, {2, 1});
    EXPECT_THAT(draw(GOP_GETSETTINGS), ElementsAre(4, 9, 4, 0xF00F, 3, 0, 1, 5, 2, 1));
    EXPECT_THAT(draw(GOP_TEXTSIZE, packed("abc")), ElementsAre(120, 40));
    EXPECT_THAT(draw(GOP_INSTALLUSERFONT, packed("no such font")), ElementsAre(0xFFFFFFF8));

    // Style 12 takes its pattern from the last two words. Style 7 does not, so its zeros must
    // leave the stored pattern as it was.
    draw(GOP_SETFILLSTYLE, {12, 3, 0x04030201, 0x88070605});
    draw(GOP_SETFILLSTYLE, {7, 2, 0, 0});
    EXPECT_THAT(draw(GOP_GETFILLSETTINGS), ElementsAre(7, 2, 0x04030201, 0x88070605));

    // Four palette entries share a word, the lowest in the low byte, and 0xFF leaves an entry
    // alone. Entries 4 to 7 therefore keep 4, 5, 0x14 and 7, and SETPALETTE then changes only the
    // second byte of the first word.
    draw(GOP_SETALLPALETTE, {0x13121110, 0xFFFFFFFF, 0x2B2A2928, 0x3F3E3D3C});
    draw(GOP_SETPALETTE, {1, 0x21});
    EXPECT_THAT(draw(GOP_GETPALETTE), ElementsAre(0x13122110, 0x07140504, 0x2B2A2928, 0x3F3E3D3C));
}

TEST_F(GraphicsRequests, APolygonHasOnlyThePointsThatWereSent)
{
    start();
    // A count of 0xFFFF is negative and draws nothing, 1000 is cut down to the two points sent,
    // and 2 leaves out the third point.
    draw(GOP_FILLPOLY, {0xFFFF, halves(0, 0), halves(3, 0), halves(3, 2), halves(0, 2)});
    draw(GOP_DRAWPOLY, {1000, halves(0, 1), halves(2, 1)});
    draw(GOP_DRAWPOLY, {2, halves(0, 2), halves(1, 2), halves(3, 2)});
    EXPECT_EQ(picture_of(library, 4, 3), (Picture{"....", "FFF.", "FF.."}));
}

TEST_F(GraphicsRequests, AHundredImagesAreKept)
{
    start();
    EXPECT_THAT(draw(GOP_GETIMAGE, {0, 0, 639, 479}), ElementsAre(0));
    // Images are numbered 1 to 100. The 101st is refused with 0, which is what 101 % 101 gives.
    for (std::uint32_t number = 1; number <= 101; ++number) {
        draw(GOP_PUTPIXEL, {0, 0, number});
        EXPECT_THAT(draw(GOP_GETIMAGE, {0, 0, 0, 0}), ElementsAre(number % 101));
    }
    for (const std::uint32_t number : {0U, 7U, 101U})
        draw(GOP_FREEIMAGE, {number});
    // Colours keep four bits, so image 100 shows as 4. Numbers 0 and 101 name no image and 7 was
    // freed, which leaves three gaps; 7 is then the next number handed out.
    for (std::uint32_t x = 0; const std::uint32_t number : {0U, 1U, 7U, 8U, 100U, 101U})
        draw(GOP_PUTIMAGE, {x++, 1, number, 0});
    EXPECT_EQ(picture_of(library, 6, 1, {0, 1}), Picture{".1.84."});
    EXPECT_THAT(draw(GOP_GETIMAGE, {0, 0, 0, 0}), ElementsAre(7));
}

TEST_F(GraphicsRequests, ThePictureAndItsSettingsComeBackFromTextMode)
{
    start();
    draw(GOP_SETFILLSTYLE, {8, 5, 0, 0});
    draw(GOP_BAR, {0, 0, 639, 479});
    draw(GOP_SETBKCOLOR, {1});
    draw(GOP_SETPALETTE, {0, 30});
    draw(GOP_SETRGBPALETTE, {5, 1, 2, 3});
    draw(GOP_SETCOLOR, {12});
    draw(GOP_SETVIEWPORT, {10, 20, 300, 400, 1});
    draw(GOP_LINETO, {33, 44});
    const auto settings = [&] { return draw(GOP_GETSETTINGS) + draw(GOP_GETVIEWSETTINGS) + draw(GOP_GETXY); };
    const std::vector<Rgb> picture = visible_frame(library).pixels;
    const Words before = settings();

    EXPECT_THAT(draw(GOP_ENTER_TEXT), ElementsAre(0));
    EXPECT_FALSE(window_open);
    // Neither clearing the screen in text mode nor entering text mode a second time may spoil the
    // picture put aside by the first ENTER_TEXT.
    draw(GOP_CLEARDEVICE);
    draw(GOP_ENTER_TEXT);
    draw(GOP_LEAVE_TEXT);
    library.display.refresh();
    EXPECT_TRUE(shown.pixels == picture);
    EXPECT_EQ(settings(), before);

    draw(GOP_ENTER_TEXT);
    start();
    draw(GOP_LEAVE_TEXT);
    EXPECT_EQ(picture_of(library, 1, 1), Picture{"."}) << "initialising drops what was put aside";
}

} // namespace
} // namespace kaldran::test
