/*
 * Stands in for the console with cells, keys and a mouse kept in memory. When the debugger idles,
 * the back end takes one step of the script, which queues keys, sets the mouse or calls a function
 * of the test. The fixture attaches this back end, opens the console and resets the COMMAND
 * window, in that order, before a test begins. Its static helpers read the cells back as text or
 * attributes.
 */
#include "tests/debugger/shell/ui/scripted_screen.h"

#include "debugger/shell/console/back_end.h"
#include "debugger/shell/event_loop.h"
#include "debugger/shell/language/history.h"
#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/ui/command_line.h"
#include "debugger/shell/ui/command_window.h"
#include "debugger/shell/ui/menus.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"
#include "platform/code_page.h"
#include "platform/key_words.h"

#include <deque>
#include <stdexcept>

namespace kaldran::debugger {
namespace {

struct Screen {
    ScreenSize size;
    // Row by row, the character in the low byte and the attribute in the high byte.
    std::vector<Cell> cells = std::vector<Cell>(25 * 80);
    std::deque<Step> steps;
    std::deque<Key> keys;
    // Holds until the next mouse step, so a button stays down or up across key steps.
    MouseState mouse;
    std::pair<int, int> caret;
    int beeps = 0;
};

Screen screen;

void take_step()
{
    // Waiting would hang the test, so a script that is too short fails it instead.
    if (screen.steps.empty())
        throw std::runtime_error("the debugger waits for more input than the script has");
    // Taken off before it is carried out, so that a function that makes the debugger wait again
    // gets the next step, not itself.
    const Step step = std::move(screen.steps.front());
    screen.steps.pop_front();
    if (const Key* key = std::get_if<Key>(&step)) {
        screen.keys.push_back(*key);
    } else if (const std::string* text = std::get_if<std::string>(&step)) {
        // One key for a character: "6*7\t" queues four.
        screen.keys.assign(text->begin(), text->end());
    } else if (const MouseState* mouse = std::get_if<MouseState>(&step)) {
        screen.mouse = *mouse;
    } else {
        std::get<std::function<void()>>(step)();
    }
}

// A key stays queued until drop_key, which must follow a peek that found one, as pop_front needs a
// key to remove.
const ConsoleBackEnd kBackEnd = {
    .open = [] {},
    .get_size = [] { return screen.size; },
    .set_size =
        [](ScreenSize size) {
            // A new size wipes the cells, so everything has to be drawn again.
            screen.cells.assign(size.rows * size.columns, 0);
            return screen.size = size;
        },
    .sets_own_size = true,
    .cells = [] { return std::span(screen.cells); },
    .set_caret =
        [](int row, int column) {
            screen.caret = {row, column};
        },
    .beep = [] { ++screen.beeps; },
    .peek_key = [] { return screen.keys.empty() ? std::nullopt : std::optional(screen.keys.front()); },
    .drop_key = [] { screen.keys.pop_front(); },
    .idle = take_step,
    .input_ended = [] { return false; },
    .mouse_init = [] { return true; },
    .mouse_set_range = [](CellBlock) {},
    .mouse_read = [] { return screen.mouse; },
};

void reset_command_window()
{
    // Copied once, when the first fixture is made, so a layout changed by a later test is not
    // picked up. The COMMAND window itself is kept from test to test.
    static const WindowLayout first_layout = win_kind_by_name("COMMAND")->layout;
    TextWindow& window = cmd_window() != nullptr ? *cmd_window() : cmd_open_window();
    window.layout = first_layout;
    scr_relayout();
    CommandDef none;
    cmd_cls(none);
    cmd_edit_line(window, kKeyEscape);
}

} // namespace

MouseState left_down(int row, int column)
{
    // The mouse state has the column before the row, the other way round from these helpers.
    return {kLeftButton, column, row};
}

MouseState buttons_up(int row, int column)
{
    return {0, column, row};
}

Key alt(char letter)
{
    // An Alt key is the scan code of the letter without its character.
    return make_key_word(key_scan_code(key_word_of(letter)));
}

ScreenTest::ScreenTest()
{
    screen = {};
    dbg_shell() = {};
    con_attach(kBackEnd, {scr_relayout, scr_needed_size, [] {}});
    con_open();
    con_mouse_init();
    reset_command_window();
    dbg_set_event_mask(kAllEvents);
}

ScreenTest::~ScreenTest()
{
    for (const auto& window : win_list()) {
        if (window.get() != cmd_window())
            win_close(*window);
    }
    // The bar and the command list may point to members of a derived fixture, which are gone by
    // now, so both are emptied for the next test.
    menu_bar_draw({});
    cmd_set_active_list({});
    cmd_history_clear();
}

void ScreenTest::script(std::vector<Step> steps)
{
    screen.steps.assign(steps.begin(), steps.end());
}

void ScreenTest::play(std::vector<Step> steps)
{
    script(std::move(steps));
    // The last event may have been fetched but not yet handled when the queues run dry, hence the
    // third test. One call more than needed would idle and throw.
    while (!screen.steps.empty() || !screen.keys.empty() || !dbg_current_event().consumed)
        dbg_handle_event();
    // Has the active window place the caret, so that caret() is up to date after play().
    win_send(win_active(), WIN_MSG_CURSOR);
}

void ScreenTest::resize_screen(ScreenSize size)
{
    con_request_size(size);
    con_screen_init();
}

std::string ScreenTest::text_at(int row, int column, int width)
{
    std::string text;
    // The cast drops the attribute. Frame characters take several bytes in UTF-8, so the width
    // counts cells, not bytes.
    for (const Cell cell : scr_get_cells({row, column, 1, width}))
        append_utf8(text, pc_character_to_unicode(static_cast<std::uint8_t>(cell)));
    return text;
}

std::string ScreenTest::whole_screen()
{
    std::string text;
    for (int row = 0; row < con_rows(); ++row)
        text += text_at(row, 0, con_cols()) + '\n';
    return text;
}

Attribute ScreenTest::attribute_at(int row, int column)
{
    // On 80 columns, row 2 and column 42 are cell 202. A place outside the cells throws.
    return static_cast<Attribute>(screen.cells.at(row * con_cols() + column) >> 8);
}

std::pair<int, int> ScreenTest::caret()
{
    return screen.caret;
}

int ScreenTest::beeps()
{
    return screen.beeps;
}

std::string ScreenTest::last_message(int lines_back)
{
    std::string text;
    // There must be more than lines_back lines in the window.
    for (const TextField& field : cmd_window()->lines.rbegin()[lines_back].fields)
        text += (text.empty() ? "" : " ") + field.label + field.value;
    return text;
}

TextWindow& ScreenTest::open_grid(std::string_view name, WindowRect rect, int lines, int fields, WindowFlags flags)
{
    // The same rectangle for the three display modes, so a change of mode does not move the
    // window.
    WindowKind kind = {name, {rect, rect, rect}, WIN_F_FRAMED | WIN_F_KEYS | WIN_F_CLOSABLE | kDisplayModes | flags};
    // win_open gives null once 127 windows are open, so a test must stay below that here.
    TextWindow& window = *win_open(kind, {.handler = win_default_handler});
    win_alloc_lines(window, lines);
    for (int line = 0; line < lines; ++line) {
        window.lines[line].label = "r" + std::to_string(line) + " ";
        for (int field = 0; field < fields; ++field)
            win_line_add_field(window.lines[line], {.value = {static_cast<char>('a' + field)}, .value_width = 3});
    }
    win_keep_cursor(window);
    win_send(window, WIN_MSG_DRAW);
    return window;
}

} // namespace kaldran::debugger
