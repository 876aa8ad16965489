// The desktop's display on a terminal, a character cell for each glyph.
#include "platform/desktop/display.h"
#include "platform/full_screen.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/terminal.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace kaldran::desktop {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The terminal draws the characters itself; these are the pixels that one of its cells counts for.
constexpr PixelSize kCell{8, 16};

// A busy loop may ask for events constantly; the terminal's size is queried no more often than
// this.
constexpr auto kSizeLookInterval = 20ms;

// Ties a button's bit to the events for its press and release, so that add_mouse_events can treat
// the buttons alike.
struct MouseButton {
    unsigned bit; // in a MouseReport
    MouseAction down;
    MouseAction up;
};

constexpr MouseButton kMouseButtons[] = {
    {1, MouseAction::LeftDown, MouseAction::LeftUp},
    {2, MouseAction::RightDown, MouseAction::RightUp},
};

// The nearest of the PC's sixteen colours.
unsigned colour_number(Rgb colour)
{
    // A component from the first level on sets its own bit, and one from the second level on also
    // sets the bright bit for the whole colour. 0xC05010 has the components 0x10, 0x50 and 0xC0
    // from the lowest byte up, which gives 0, 2 and 4 with the bright bit: 6 and bright.
    constexpr unsigned kDimLevel = 0x40, kBrightLevel = 0xC0;
    unsigned number = 0;
    for (unsigned component = 0; component < 3; ++component) {
        const unsigned level = colour >> (8 * component) & 0xFF;
        number |= (level >= kDimLevel ? 1U << component : 0) | (level >= kBrightLevel ? kBrightBit : 0);
    }
    return number;
}

Cell screen_cell(const Glyph& glyph)
{
    const unsigned colours = colour_number(glyph.paper) << kBackgroundShift | colour_number(glyph.ink);
    return make_cell(static_cast<Attribute>(colours), static_cast<char>(glyph.character));
}

// Searches the letters and digits for the one on that key. Other keys give 0, so no character
// message is made for them.
std::uint8_t unshifted_character(unsigned scan_code)
{
    for (const char character : std::string_view("abcdefghijklmnopqrstuvwxyz0123456789")) {
        if (key_scan_code(key_word_of(character)) == scan_code)
            return character;
    }
    return 0;
}

// What was pressed to give the key word.
std::optional<WindowEvent> key_event(KeyWord word)
{
    // Has to come before the general cases, to be reported as a tab with Shift held.
    if (word == kShiftTabKeyWord)
        return TextEvent{'\t', kShiftHeld};
    if (key_character(word) != 0)
        return TextEvent{key_character(word)};
    // Runs the mapping backwards, by trying keys until one yields the word. The first match wins,
    // and no modifier is tried first; combinations of two modifiers are not tried. The terminal
    // reports no releases, so each event is a key going down.
    for (const unsigned modifiers : {0U, unsigned{kShiftHeld}, unsigned{kCtrlHeld}, unsigned{kAltHeld}}) {
        for (std::uint8_t scan_code = 1; scan_code <= kScanDelete; ++scan_code) {
            if (standard_key_word(extended_key_word(scan_code, modifiers).value_or(0)) == word)
                return KeyEvent{true, scan_code, unshifted_character(scan_code), modifiers};
        }
    }
    return std::nullopt;
}

// The terminal has one screen, whichever display is shown on it.
struct Screen {
    // The page is only pointed at, so it must outlive its time on the screen. An empty revision
    // means that the cells have not been built for it yet.
    const TextPage* page = nullptr;
    std::vector<std::uint16_t> cells;
    std::optional<std::uint64_t> revision;
} screen;

// Handed to full_screen_open as a callback without arguments, which is why it finds its page in
// `screen`.
ScreenImage screen_image()
{
    const TextPage& page = *screen.page;
    // The cells are rebuilt only after drawing. The caret is read afresh each time, since moving
    // it does not raise the revision.
    if (std::exchange(screen.revision, page.revision) != page.revision) {
        screen.cells.resize(page.glyphs.size());
        std::ranges::transform(page.glyphs, screen.cells.begin(), screen_cell);
    }
    ScreenImage image{screen.cells, page.rows, page.columns};
    // The caret is kept in pixels: left 24 and top 30 give column 3 of row 1.
    if (page.caret)
        image.cursor = {page.caret->left / kCell.width, page.caret->top / kCell.height};
    return image;
}

class TerminalDisplay final : public Display {
public:
    std::span<const BitmapFont> terminal_fonts() const override { return {}; }

    const BitmapFont& stock_font() const override { return font_; }

    void show(const TextPage& page) override
    {
        // Also empties the cells and the revision, so that the first image is built from this page
        // whatever was shown before.
        screen = {&page};
        full_screen_open(screen_image);
    }

    // The terminal's size is the user's alone. It shows what fits of the page.
    void set_size(PixelSize /*size*/) override {}

    // Looks for input first, and waits at most once if there is none. It can return nothing before
    // the time is up, for instance when the key pressed has no event.
    std::optional<WindowEvent> next_event(std::chrono::milliseconds patience) override
    {
        if (events_.empty())
            collect_events();
        if (events_.empty() && patience > 0ms) {
            wait_for_input(patience);
            collect_events();
        }
        if (events_.empty())
            return std::nullopt;
        const WindowEvent oldest = events_.front();
        events_.pop_front();
        return oldest;
    }

    bool has_mouse() const override { return mouse_driver_installed(); }

    bool keys_are_piped() const override { return !input_is_terminal(); }

    // Events already collected still have to be delivered, so they put off the end.
    bool input_ended() const override { return events_.empty() && kaldran::input_ended(); }

private:
    // Takes at most one key or one mouse report at a time, in the order in which they came. The
    // size is looked at only when neither is pending.
    void collect_events()
    {
        if (bios_peek_key() && !mouse_report_precedes_key()) {
            if (const std::optional<WindowEvent> key = key_event(standard_key_word(bios_read_key())))
                events_.push_back(*key);
        } else if (const std::optional<MouseReport> report = has_mouse() ? take_mouse_report() : std::nullopt) {
            add_mouse_events(*report);
        } else if (output_is_terminal()) {
            look_at_size();
        }
    }

    void add_mouse_events(const MouseReport& report)
    {
        const int x = report.column * kCell.width;
        const int y = report.row * kCell.height;
        // Leaves the bits that differ from the last report. From 1 to 3 the difference is 2, a
        // right press; from 3 to 0 it is 3, a left and then a right release.
        const unsigned changed = std::exchange(buttons_, report.buttons) ^ report.buttons;
        // Movement that comes together with a button change gets no event of its own; the button's
        // event carries the new place.
        if (changed == 0)
            events_.emplace_back(MouseEvent{MouseAction::Move, x, y});
        for (const MouseButton& button : kMouseButtons) {
            if (changed & button.bit)
                events_.emplace_back(MouseEvent{buttons_ & button.bit ? button.down : button.up, x, y});
        }
    }

    void look_at_size()
    {
        const Clock::time_point now = Clock::now();
        if (now < next_size_look_)
            return;
        next_size_look_ = now + kSizeLookInterval;
        const TerminalSize size = terminal_size();
        // Only a real change is reported. A terminal of 80 by 25 becomes 640 by 400 pixels.
        if (std::exchange(size_, size) != size)
            events_.emplace_back(ResizeEvent{{size.columns * kCell.width, size.rows * kCell.height}});
    }

    // The page is laid out on this font's cell, which must stay kCell: the caret and the mouse are
    // converted with it.
    BitmapFont font_{kCell};
    std::deque<WindowEvent> events_;
    unsigned buttons_ = 0;
    // Read at the start, so that the size at opening does not count as a change.
    TerminalSize size_ = terminal_size();
    Clock::time_point next_size_look_;
};

} // namespace

std::unique_ptr<Display> make_terminal_display()
{
    return std::make_unique<TerminalDisplay>();
}

} // namespace kaldran::desktop
