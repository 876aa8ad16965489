/*
 * Runs the windowed console against a window that exists only in memory. prepare puts a FakeWindow
 * behind the desktop and attaches the console, and open also opens and clears the screen. Tests
 * queue window events in the fake, which the console takes out when it looks for a key, and then
 * examine the resulting keys, mouse states, pixels and sizes. The last test uses no window and
 * checks keys that another thread injects while memory is short.
 */
#include "debugger/shell/console/windows/input_queues.h"
#include "debugger/shell/console/windows/key_injection.h"
#include "debugger/shell/console/windows/windows_console.h"
#include "debugger/shell/settings/options.h"
#include "platform/desktop/window.h"
#include "platform/program.h"
#include "tests/support/console_capture.h"
#include "tests/support/process.h"

#include <atomic>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <thread>

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kaldran::test {
namespace {

using namespace debugger;
using testing::ElementsAre;

constexpr int kQuitStatus = 42;
constexpr PixelSize kCell{6, 11};

struct FakeWindow : HostWindow {
    void show(std::span<const Rgb> new_pixels, PixelSize size) override
    {
        // The span only borrows the pixels, so they are copied for later checks.
        pixels.assign(new_pixels.begin(), new_pixels.end());
        picture_size = size;
    }

    void set_size(PixelSize size) override { sizes_set.push_back(size); }

    std::optional<WindowEvent> next_event(std::chrono::milliseconds /*patience*/) override
    {
        if (events.empty())
            return std::nullopt;
        const WindowEvent oldest = events.front();
        events.pop_front();
        return oldest;
    }

    std::deque<WindowEvent> events;
    std::vector<Rgb> pixels;
    PixelSize picture_size;
    std::vector<PixelSize> sizes_set;
};

// Every character but the blank has one pixel of ink, at its top left.
BitmapFont dot_font(PixelSize cell)
{
    BitmapFont font{cell, std::vector<std::uint8_t>(kFontCharacters * cell.width * cell.height)};
    for (int code = 0; code < kFontCharacters; ++code)
        font.ink[font.pixel_index(static_cast<std::uint8_t>(code), 0, 0)] = code != ' ';
    return font;
}

// Global because the relayout callback is a lambda without captures; prepare sets it back to 0.
int relayouts;

class WindowsConsole : public testing::Test {
protected:
    void prepare(int font_height = 12)
    {
        std::vector<BitmapFont> fonts;
        for (const PixelSize cell : {PixelSize{8, 13}, kCell, {8, 14}, {11, 16}, {9, 16}, {5, 16}, {10, 18}})
            fonts.push_back(dot_font(cell));
        auto fake = std::make_unique<FakeWindow>();
        // The display takes over the fake, so its address has to be kept before the move.
        window = fake.get();
        desktop::reset_desktop(desktop::make_pixel_display(std::move(fake), fonts));
        dbg_options() = {.font_height = static_cast<std::uint16_t>(font_height)};
        relayouts = 0;
        ASSERT_TRUE(con_register_class());
        con_attach(windows_console(), {.relayout = [] { ++relayouts; },
                                       .needed_size =
                                           [] {
                                               return ScreenSize{10, 12};
                                           },
                                       .quit = [] { exit_program(kQuitStatus); }});
        con_set_size({});
    }

    void open(int font_height = 12)
    {
        prepare(font_height);
        con_open();
        con_clear(0, ' ');
        con_mouse_init();
    }

    // con_peek_key comes before each check because it lets the console handle the waiting events.
    static bool pump_until(const std::function<bool()>& condition)
    {
        return wait_until([&] {
            con_peek_key();
            return condition();
        });
    }

    // The keys that the events give.
    std::vector<Key> keys_of(std::initializer_list<WindowEvent> events) const
    {
        // Ends the reading even when the events give no key; a real key of 0xFF could not be told
        // from it.
        constexpr std::uint8_t kEndMark = 0xFF;
        window->events.insert(window->events.end(), events);
        window->events.emplace_back(TextEvent{kEndMark});
        std::vector<Key> keys;
        for (Key key = con_read_key(); key != kEndMark; key = con_read_key())
            keys.push_back(key);
        return keys;
    }

    // Waits until one pixel of a cell has the colour. Offset 0, 0 is the inked corner of a
    // character and shows the text colour, while 1, 1 shows the background. Cells are measured in
    // kCell, so this holds only while that font is chosen. Row 24, column 79, offset 1, 1 is pixel
    // 265 * 480 + 475 = 127675 of a picture 480 wide.
    bool comes_to_show(Rgb colour, int row, int column, int x = 0, int y = 0) const
    {
        return pump_until([&] {
            const int index = (row * kCell.height + y) * window->picture_size.width + column * kCell.width + x;
            return !window->pixels.empty() && window->pixels[index] == colour;
        });
    }

    FakeWindow* window = nullptr;
};

TEST_F(WindowsConsole, ChoosesTheNearestFont)
{
    // Height is not all that counts: 16 gives the cell 9 wide but 17 the one 11 wide, and 40 gives
    // the tallest font while 500 does not.
    const std::pair<int, PixelSize> kChoices[] = {
        {12, kCell}, {4, kCell}, {15, {8, 14}}, {16, {9, 16}}, {17, {11, 16}}, {40, {10, 18}}, {500, {11, 16}},
    };
    for (const auto& [height, cell] : kChoices) {
        open(height);
        con_peek_key();
        EXPECT_THAT(window->sizes_set, ElementsAre(PixelSize{80 * cell.width, 25 * cell.height})) << height;
    }
}

TEST_F(WindowsConsole, TranslatesKeys)
{
    const auto pressed = [](unsigned scan_code, unsigned modifiers = 0, char character = 0) {
        return KeyEvent{true, static_cast<std::uint8_t>(scan_code), static_cast<std::uint8_t>(character), modifiers};
    };
    // Text gives the character itself, except for Tab with Shift, and a key press gives a code in
    // the high byte. F9 is 0x5E + 8 = 0x66 with Ctrl and 0x68 + 8 = 0x70 with Alt, whereas Alt
    // with F10 gives the same code as F10 alone.
    const std::pair<WindowEvent, Key> kKeys[] = {
        {TextEvent{'a'}, 0x0061},
        {TextEvent{0x84}, 0x0084},
        {TextEvent{'\t'}, 0x0009},
        {TextEvent{'\t', kShiftHeld}, 0x0F00},
        {pressed(kScanRight), 0x4D00},
        {pressed(kScanRight, kCtrlHeld), 0x7400},
        {pressed(kScanPageUp, kCtrlHeld), 0x8400},
        {pressed(kScanUp, kCtrlHeld), 0x4800},
        {pressed(kScanF1, kShiftHeld), 0x5400},
        {pressed(kScanF1 + 8, kCtrlHeld), 0x6600},
        {pressed(kScanF1 + 8, kAltHeld), 0x7000},
        {pressed(kScanF10), 0x4400},
        {pressed(kScanF10, kAltHeld), 0x4400},
        {pressed(kScanF10, kShiftHeld), 0x5D00},
        {pressed(kScanF10, kCtrlHeld), 0x6700},
        {pressed(0x21, kAltHeld, 'f'), 0x2100},
        {pressed(0x0A, kAltHeld, '9'), 0x8000},
        {pressed(0x0B, kAltHeld, '0'), 0x8100},
    };
    open();
    for (const auto& [event, key] : kKeys)
        EXPECT_THAT(keys_of({event}), ElementsAre(key));

    constexpr unsigned kScanF11 = 0x57;
    // None of these gives a key: the letter would come as text, the next two are releases, and the
    // rest have no code here.
    EXPECT_THAT(keys_of({pressed(0x1E, 0, 'a'), KeyEvent{false, kScanF1}, KeyEvent{false, 0x21, 'f', kAltHeld},
                         pressed(kScanF11), pressed(0x0C, kAltHeld, '-'), pressed(kScanLeft, kAltHeld)}),
                testing::IsEmpty());
    EXPECT_EQ(con_peek_key(), std::nullopt);
}

TEST_F(WindowsConsole, QueuesEveryMouseStateInOrderWithTheKeys)
{
    open();
    con_mouse_set_range(1, 2, 20, 70);
    // Cells are 6 by 11 pixels, so 35, 23 is column 5, row 2, and the move to 30, 22 stays in that
    // cell and adds no state. The point -9, 900 is held to column 2, row 20 of the range, and 900,
    // 0 to column 70, row 1.
    window->events = {MouseEvent{MouseAction::LeftDown, 35, 23},
                      MouseEvent{MouseAction::Move, 30, 22},
                      MouseEvent{MouseAction::RightDown, -9, 900},
                      MouseEvent{MouseAction::LeftUp, 900, 0},
                      TextEvent{'k'},
                      FocusEvent{false}};
    ASSERT_TRUE(pump_until([] { return con_peek_key().has_value(); }));
    for (const MouseState state : {MouseState{1, 5, 2}, {3, 2, 20}, {2, 70, 1}}) {
        EXPECT_TRUE(con_mouse_precedes_key());
        EXPECT_EQ(con_mouse_read(), state);
    }
    EXPECT_EQ(con_mouse_read(), (MouseState{2, 70, 1}));
    EXPECT_FALSE(con_mouse_precedes_key());
    EXPECT_EQ(con_mouse_read(), (MouseState{0, 70, 1})) << "losing the focus releases the buttons";
}

TEST_F(WindowsConsole, PaintsAttributes)
{
    struct Colours {
        Attribute attribute;
        Rgb text;
        Rgb background;
    };
    open();
    // The low half is the text colour and the high half the background, which loses its bright
    // bit: E gives 0x808000 there, though as text it is 0xFFFF00.
    for (const auto [attribute, text, background] : {Colours{0x1F, 0xFFFFFF, 0x000080},
                                                     {0x08, 0x808080, 0},
                                                     {0xE4, 0x800000, 0x808000},
                                                     {0x2B, 0x00FFFF, 0x008000}}) {
        con_set_attr(attribute);
        con_goto(24, 79);
        con_put_string("past the end");
        EXPECT_TRUE(comes_to_show(text, 24, 79));
        EXPECT_TRUE(comes_to_show(background, 24, 79, 1, 1));
    }
}

TEST_F(WindowsConsole, ScrollsAndRestoresWhatItShows)
{
    constexpr Rgb kBlue = 0x000080, kGreen = 0x008000;
    open();
    for (const int row : {1, 2}) {
        con_set_attr(static_cast<Attribute>(row));
        con_goto(row, 0);
        con_put_char_n('x', 4);
    }
    const SavedScreen saved = con_save_screen();
    con_scroll_block(1, 1, 3, 1, 1);
    con_scroll_block(1, 2, 3, 1, -1);
    // Column 1 has moved up a row and column 2 down a row. The top of column 2 keeps its blue x,
    // as moving down does not blank the row left behind.
    const Rgb kExpected[3][4] = {{kBlue, kGreen, kBlue, kBlue}, {kGreen, 0, kBlue, kGreen}, {0, 0, kGreen, 0}};
    for (int index = 0; index < 12; ++index)
        EXPECT_TRUE(comes_to_show(kExpected[index / 4][index % 4], 1 + index / 4, index % 4)) << index;

    con_restore_screen(saved);
    EXPECT_TRUE(comes_to_show(kBlue, 1, 1));
}

TEST_F(WindowsConsole, ShowsTheCaretWhileItHasTheFocus)
{
    constexpr Rgb kYellow = 0xFFFF00;
    // dot_font has no ink in the bottom row, so a text colour found there is the caret's.
    constexpr int kBottom = kCell.height - 1;
    open();
    con_clear(0x0E, ' ');
    con_set_caret(3, 4);
    EXPECT_TRUE(comes_to_show(kYellow, 3, 4, 5, kBottom));
    window->events = {FocusEvent{false}};
    con_set_caret(5, 6);
    // Reads up to the end mark, so the loss of focus has been handled before the x is drawn.
    keys_of({});
    con_set_attr(0x01);
    con_put_char('x');
    ASSERT_TRUE(comes_to_show(0x000080, 5, 6));
    EXPECT_EQ(std::ranges::count(window->pixels, kYellow), 0);
    window->events = {FocusEvent{true}};
    // The caret returns at 5, 6, where it was set while hidden, in the colour of the x now beneath
    // it.
    EXPECT_TRUE(comes_to_show(0x000080, 5, 6, 5, kBottom));
}

TEST_F(WindowsConsole, SnapsToASizeThatItCanUse)
{
    open();
    // 605 / 6 and 340 / 11 round down to 100 columns and 30 rows.
    window->events = {ResizeEvent{{605, 340}}};
    con_peek_key();
    EXPECT_EQ(con_requested_size(), (ScreenSize{30, 100})) << "at once, wherever the debugger looks for input";

    // Too large a window is held to 60 rows by 132 columns and too small a one to 10 by 13, while
    // the 96 / 6 = 16 columns of the last are kept.
    const std::pair<PixelSize, ScreenSize> kSizes[] = {
        {{5000, 5000}, {60, 132}}, {{1, 1}, {10, 13}}, {{96, 1}, {10, 16}}};
    for (const auto& [pixels, cells] : kSizes) {
        keys_of({ResizeEvent{pixels}});
        EXPECT_EQ((ScreenSize{con_rows(), con_cols()}), cells);
        const PixelSize snapped{cells.columns * kCell.width, cells.rows * kCell.height};
        EXPECT_TRUE(pump_until([&] { return window->sizes_set.back() == snapped && window->picture_size == snapped; }));
    }
    EXPECT_EQ(relayouts, 4);
}

TEST_F(WindowsConsole, QuitsWhenTheWindowIsClosed)
{
    open();
    window->events = {CloseEvent{}};
    // Run apart, because the quit callback ends the whole program.
    EXPECT_EQ(run_captured([]() -> int { return con_read_key(); }).status, kQuitStatus);
}

TEST_F(WindowsConsole, AsksAgainWhileThereIsNoTimer)
{
    prepare();
    // All timers are taken for an hour, so con_open finds none free. The answer r makes it try
    // again, which fails with the same question, and c ends it with status 1.
    for (int timer = 0; timer < desktop::kMostTimers; ++timer)
        ASSERT_TRUE(desktop::SetTimer(100 + timer, std::chrono::hours(1)));
    const auto open_console = [] {
        con_open();
        return 0;
    };
    const std::string question = "QDSP3x Debugger: Too many clocks or timers!\nRetry or Cancel? ";
    const CapturedRun run = run_captured(open_console, "r\nc\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, question + question);
}

// The DLL types from a thread of its own, where a lack of memory is to cost the key and nothing else.
TEST(KeyInjection, AKeyWithoutRoomIsDroppedOnTheDllsThread)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the test leaves";
#endif
    // Held back until the first idle, a million keys fill 2 MB; the next one asks for twice as much.
    constexpr int kKeys = (1 << 20) + 64;
    constexpr rlim_t kRoom = 4 << 20;
    const auto type_until_memory_runs_out = [] {
        con_keyq_init();
        std::atomic<bool> limited = false;
        std::thread dll([&] {
            // The thread waits so that its own stack is counted in the size measured below and no
            // key is typed before the limit holds.
            while (!limited)
                std::this_thread::yield();
            for (int key = 0; key < kKeys; ++key)
                con_inject_key(static_cast<Key>('a' + key % 26));
        });
        rlim_t pages = 0;
        // The first number in statm is the size of the address space in pages, which is what
        // RLIMIT_AS limits in bytes.
        std::ifstream("/proc/self/statm") >> pages;
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        const rlimit unlimited = limit;
        limit.rlim_cur = pages * sysconf(_SC_PAGESIZE) + kRoom;
        setrlimit(RLIMIT_AS, &limit);
        limited = true;
        dll.join();

        // Only the soft limit was lowered, so it can go up again, and releasing the keys then has
        // room to allocate.
        setrlimit(RLIMIT_AS, &unlimited);
        con_release_injected_keys();
        // The first key typed was an a. An exception leaving the thread would have ended the
        // process before this exit.
        std::exit(con_keyq_peek() == 'a' ? 0 : 1);
    };
    EXPECT_EXIT(type_until_memory_runs_out(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace kaldran::test
