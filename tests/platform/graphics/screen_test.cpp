/*
 * Drives the graphics library against a window that lives in the fixture. It checks the limits of
 * the modes, the way pages and palette reach the window, the keys typed there, and drawing without
 * a display. Each test starts in the best driver's mode 0, set by the fixture's constructor, and
 * then picks the mode it needs. Drawings are compared as stored colour numbers or as the RGB
 * values last handed to the window.
 */
#include "platform/graphics/shapes.h"
#include "platform/keyboard.h"
#include "tests/platform/graphics/graphics_bench.h"
#include "tests/support/console_capture.h"

namespace kaldran::test {
namespace {

using namespace graphics;
using Screen = GraphicsBench;

TEST_F(Screen, AModeHasItsSizeColoursAndAspect)
{
    initgraph(state, kBasicDriver, 1, "");
    EXPECT_EQ((std::array{getmaxx(state), getmaxy(state), getmaxcolor(state), getcolor(state)}),
              (std::array{319, 199, 3, 3}));

    setgraphmode(state, 4);
    // The radius of 24 dots becomes 24 / 2.4 = 10 rows, so the topmost dot lies at y = 90 and row
    // 89 stays background.
    circle(state, 100, 100, 24); // a pixel is 2.4 times as high as it is wide
    EXPECT_EQ(picture_of(state, 1, 2, {100, 89}), (Picture{".", "1"}));

    setgraphmode(state, 5);
    EXPECT_EQ(graphresult(state), GraphicsError::InvalidMode);
    initgraph(state, 77, 0, "");
    EXPECT_EQ(graphresult(state), GraphicsError::InvalidDriver);
    EXPECT_FALSE(desktop.window_open);
}

TEST_F(Screen, TheWindowShowsTheVisualPageThroughThePalette)
{
    // The window gets pixels only when it is refreshed, so each check asks for that first.
    const auto first_pixels = [&] {
        state.display.refresh();
        return std::vector(desktop.shown.pixels.begin(), desktop.shown.pixels.begin() + 2);
    };
    setgraphmode(state, 1);
    // Drawing goes to page 1 while page 0 is still shown, so the new dot must not appear yet.
    setactivepage(state, 1);
    putpixel(state, 1, 0, 6);
    EXPECT_THAT(first_pixels(), testing::ElementsAre(0, 0));
    EXPECT_EQ(desktop.shown.size, (PixelSize{640, 350}));

    setvisualpage(state, 1);
    setbkcolor(state, 9);
    EXPECT_THAT(first_pixels(), testing::ElementsAre(0x5555FF, 0xAA5500));

    // Colour 6 now points to entry 33, whose parts run from 0 to 63: 63 becomes FFh and 21 becomes
    // 55h. The dot itself is not drawn again.
    setpalette(state, 6, 33);
    setrgbpalette(state, 33, 63, 0, 21);
    EXPECT_THAT(first_pixels(), testing::ElementsAre(0x5555FF, 0xFF0055));

    setvisualpage(state, 2);
    EXPECT_EQ(graphresult(state), GraphicsError::InvalidArgument);
}

TEST_F(Screen, KeysInTheWindowReachTheKeyboardAndClosingItTypesEscape)
{
    // Eight events give five key words: the press of "a" and its text count once, and the release
    // and the mouse give none.
    desktop.events = {KeyEvent{true, 0x1E, 'a'},
                      TextEvent{'a'},
                      KeyEvent{false, 0x1E, 'a'},
                      MouseEvent{},
                      KeyEvent{true, kScanF1, 0, kShiftHeld},
                      TextEvent{'\t', kShiftHeld},
                      KeyEvent{true, 0x21, 'f', kAltHeld},
                      CloseEvent{}};
    std::vector<KeyWord> keys;
    run_captured([&] {
        setgraphmode(state, 2);
        while (bios_peek_key())
            keys.push_back(bios_read_key());
        return 0;
    });
    EXPECT_THAT(keys, testing::ElementsAre(0x1E61, 0x5400, 0x0F00, 0x2100, 0x011B));
    EXPECT_FALSE(desktop.window_open);
}

TEST_F(Screen, WithoutADisplayItSaysSoOnceAndStillDraws)
{
    state.display.open_window = [](const WindowOptions&) { return nullptr; };
    const CapturedRun run = run_captured([&] {
        // The second pass leaves graphics and enters them again, which must not repeat the
        // message.
        for (int pass = 0; pass < 2; ++pass) {
            restorecrtmode(state);
            setgraphmode(state, 2);
        }
        return 0;
    });
    EXPECT_EQ(run.err, "-- No display, graphics are drawn unseen\n");
    putpixel(state, 0, 0, 5);
    expect_picture({"5."});
}

} // namespace
} // namespace kaldran::test
