#include "platform/full_screen.h"

#include "platform/code_page.h"
#include "platform/file_names.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/terminal.h"

#include <algorithm>
#include <vector>

namespace kaldran {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kFrameTime = std::chrono::milliseconds(17);

// A copy of an image.
struct Frame {
    std::vector<Cell> cells;
    int columns = 0;
    std::optional<CursorPosition> cursor;
};

struct FullScreen {
    ScreenImage (*source)() = nullptr;
    Frame shown;
    Clock::time_point next_frame;
    bool aside = false;
} screen;

bool unseen = false; // a screen has been opened that nothing shows

Frame copy_of(const ScreenImage& image)
{
    return {{image.cells.begin(), image.cells.end()}, image.columns, image.cursor};
}

bool differs(const Frame& frame, const ScreenImage& image)
{
    return frame.columns != image.columns || frame.cursor != image.cursor ||
           !std::ranges::equal(frame.cells, image.cells);
}

void append_move(std::string& out, CursorPosition position)
{
    out += pc_format("\033[%d;%dH", position.row + 1, position.column + 1);
}

void append_colours(std::string& out, Attribute attribute)
{
    // The PC counts blue, green, red from bit 0, and the terminal red, green, blue.
    constexpr int kTerminalColours[] = {0, 4, 2, 6, 1, 5, 3, 7};
    constexpr int kForeground = 30, kBrightForeground = 90, kBackground = 40;
    out += pc_format("\033[%d;%dm",
                     (attribute & kBrightBit ? kBrightForeground : kForeground) +
                         kTerminalColours[attribute & kForegroundBits],
                     kBackground + kTerminalColours[(attribute & kBackgroundBits) >> kBackgroundShift]);
}

// The cells of `image` that differ from `shown`; all of them when that is empty.
void append_changed_cells(std::string& out, const ScreenImage& image, const Frame& shown, TerminalSize visible)
{
    std::optional<CursorPosition> pen;
    std::optional<Attribute> pen_attribute;
    for (int row = 0; row < visible.rows; ++row) {
        for (int column = 0; column < visible.columns; ++column) {
            const auto index = static_cast<std::size_t>(row) * image.columns + column;
            const Cell cell = image.cells[index];
            if (!shown.cells.empty() && shown.cells[index] == cell)
                continue;
            if (pen != CursorPosition{column, row})
                append_move(out, {column, row});
            if (pen_attribute != cell_attribute(cell))
                append_colours(out, cell_attribute(cell));
            append_utf8(out, pc_character_to_unicode(static_cast<std::uint8_t>(cell)));
            pen = {column + 1, row};
            pen_attribute = cell_attribute(cell);
        }
    }
}

void draw(const ScreenImage& image)
{
    const TerminalSize terminal = terminal_size();
    const TerminalSize visible{std::min(image.rows, terminal.rows), std::min(image.columns, terminal.columns)};

    std::string out = "\033[?25l";
    if (screen.shown.cells.size() != image.cells.size() || screen.shown.columns != image.columns) {
        screen.shown = {};
        out += "\033[0m\033[2J";
    }
    append_changed_cells(out, image, screen.shown, visible);
    if (image.cursor && image.cursor->row < visible.rows && image.cursor->column < visible.columns) {
        append_move(out, *image.cursor);
        out += "\033[?25h";
    }
    terminal_draw(out);
    screen.shown = copy_of(image);
}

} // namespace

void full_screen_open(ScreenImage (*source)())
{
    if (!output_is_terminal()) {
        // Keys typed at the terminal still work, and someone is typing them without seeing anything.
        if (!unseen && terminal_streams().input)
            print_error("%s: the screen is not drawn, since standard output is not a terminal\n",
                        file_part(invoked_path()));
        unseen = true;
        return;
    }
    screen = {source};
    terminal_take_screen();
}

bool full_screen_unseen()
{
    return unseen;
}

std::optional<std::chrono::milliseconds> full_screen_refresh()
{
    if (!screen.source)
        return std::nullopt;
    const Clock::time_point now = Clock::now();
    if (now < screen.next_frame)
        return std::chrono::ceil<std::chrono::milliseconds>(screen.next_frame - now);

    const ScreenImage image = screen.source();
    screen.aside = screen.aside && !differs(screen.shown, image);
    if (screen.aside || !terminal_take_screen())
        return std::nullopt;
    if (terminal_screen_lost())
        screen.shown = {};
    if (differs(screen.shown, image)) {
        draw(image);
        screen.next_frame = now + kFrameTime;
    }
    return std::nullopt;
}

void full_screen_step_aside()
{
    if (!screen.source)
        return;
    screen.aside = true;
    screen.shown = copy_of(screen.source());
    terminal_leave_screen();
}

} // namespace kaldran
