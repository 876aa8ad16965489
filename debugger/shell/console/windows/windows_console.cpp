#include "debugger/shell/console/windows/windows_console.h"

#include "debugger/shell/console/windows/input_queues.h"
#include "debugger/shell/console/windows/key_injection.h"
#include "debugger/shell/console/windows/key_messages.h"
#include "debugger/shell/console/windows/window_screen.h"
#include "debugger/shell/settings/options.h"
#include "platform/desktop/modules.h"
#include "platform/desktop/window.h"
#include "platform/file_names.h"
#include "platform/program.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

using namespace desktop;

constexpr std::string_view kClassName = "QuoDebug";
constexpr std::string_view kCaption = "QDSP3x Debugger";
constexpr int kCannotOpen = 1;

// The timer does nothing but end con_idle's wait.
constexpr int kIdleTimer = 1;
constexpr std::chrono::milliseconds kIdleTime(50);

constexpr Cell kFirstCell = 0xB100 | ' ';

// A narrower window has no room for its caption's buttons.
constexpr int kNarrowWindow = 94;

// clang-format off
constexpr std::string_view kIconRows[] = {
    "                ",
    "     ######     ",
    "   ##########   ",
    "  ####    ####  ",
    "  ###      ###  ",
    " ###        ### ",
    " ###        ### ",
    " ###        ### ",
    " ###    ##  ### ",
    " ###    ### ### ",
    "  ###    #####  ",
    "  ####    ####  ",
    "   ###########  ",
    "     ###### ### ",
    "             ## ",
    "                ",
};
// clang-format on

struct MainWindow {
    WindowScreen screen;
} window;

std::string window_title()
{
    const std::string path = GetModuleFileName();
    const std::string_view name = file_part(path);
    return std::string(name.substr(0, name.find('.')));
}

void open_window()
{
    if (!CreateWindow(kClassName, window_title()))
        exit_program(kCannotOpen);
    while (!SetTimer(kIdleTimer, kIdleTime)) {
        if (MessageBox("Too many clocks or timers!", kCaption) == IDCANCEL)
            exit_program(kCannotOpen);
    }
    window.screen.cells.fill(kFirstCell);
    ShowWindow();
    con_keyq_init();
    if (dbg_options().key_injection)
        con_hook();
    // No key is thrown away in a batch run.
    if (keys_are_piped())
        con_release_injected_keys();
    con_create_caret(window.screen);
}

ScreenSize within_limits(ScreenSize size)
{
    return {std::clamp(size.rows, 1, kMaxScreenRows), std::clamp(size.columns, 1, kMaxScreenColumns)};
}

ScreenSize set_screen_size(ScreenSize size)
{
    return window.screen.size = within_limits(size);
}

std::span<Cell> screen_cells()
{
    return std::span(window.screen.cells).first(window.screen.size.rows * window.screen.size.columns);
}

void draw_written_cells(std::size_t first, std::size_t count)
{
    if (count < screen_cells().size())
        return con_draw_cells(window.screen, first, count);
    InvalidateRect();
    UpdateWindow();
}

void con_resize(ScreenSize size)
{
    con_set_size(size);
    con_screen_init();
}

// At once, also while a menu, a dialog or a command waits for input: whatever is open is drawn again on top.
void follow_users_size(PixelSize client)
{
    const PixelSize cell = window.screen.cell;
    const ScreenSize needed = con_client().needed_size();
    ScreenSize size{std::max(client.height / cell.height, needed.rows),
                    std::max(client.width / cell.width, needed.columns)};
    if (window.screen.pixels_of(size).width < kNarrowWindow)
        ++size.columns;
    size = within_limits(size);
    SetWindowPos(window.screen.pixels_of(size));
    con_resize(size);
}

// It stops at a key, because a pipe can have no end of them.
void con_pump_messages()
{
    while (const std::optional<Message> message = PeekMessage()) {
        const bool gives_key = con_key_of_message(*message).has_value();
        TranslateMessage(*message);
        DispatchMessage(*message);
        if (gives_key)
            return;
    }
}

std::optional<Key> peek_key()
{
    if (con_keyq_empty())
        con_pump_messages();
    return con_keyq_peek();
}

// What the pump brings waits for the next call, so that a key which came before it is seen first.
MouseState read_mouse()
{
    if (con_mouse_queue_empty())
        con_pump_messages();
    else
        con_mouse_queue_get();
    return con_mouse_last_read();
}

// Input that has reached the queues would not end the wait.
void idle()
{
    con_release_injected_keys();
    if (!con_queues_stirred())
        WaitMessage();
}

bool start_mouse()
{
    con_mouse_queue_new();
    return GetSystemMetrics(SM_MOUSEPRESENT) != 0;
}

void queue_mouse_state(const Message& message)
{
    con_mouse_message(message, window.screen.cell.width, window.screen.cell.height);
}

constexpr ConsoleBackEnd kWindowsConsole{
    .open = open_window,
    .get_size = [] { return window.screen.size; },
    .set_size = set_screen_size,
    .sets_own_size = false,
    .cells = screen_cells,
    .cells_written = draw_written_cells,
    .block_scrolled = [](CellBlock block, int up) { con_scroll_pixels(window.screen, block, up); },
    .set_caret = [](int row, int column) { con_move_caret(window.screen, row, column); },
    .beep = MessageBeep,
    .peek_key = peek_key,
    .drop_key = [] { con_keyq_get(); },
    .idle = idle,
    .input_ended = [] { return con_keyq_empty() && messages_ended(); },
    .keys_are_piped = keys_are_piped,
    .mouse_init = start_mouse,
    .mouse_set_range = con_mouse_clip_to,
    .mouse_read = read_mouse,
    .mouse_precedes_key = con_mouse_queue_leads,
};

} // namespace

const ConsoleBackEnd& windows_console()
{
    return kWindowsConsole;
}

bool con_register_class()
{
    window = {};
    return RegisterClass({kClassName, MAINWNDPROC, {kIconRows, make_rgb(0xFF, 0xFF, 0), make_rgb(0, 0, 0x80)}});
}

void MAINWNDPROC(const Message& message)
{
    switch (message.id) {
    case WM_CREATE:
        con_choose_font(window.screen, dbg_options().font_height);
        return SetWindowPos(window.screen.pixels_of(window.screen.size));
    case WM_SIZE:
        return follow_users_size({message.x, message.y});
    case WM_PAINT:
        return con_paint(window.screen, BeginPaint());
    case WM_SETFOCUS:
        return con_create_caret(window.screen);
    case WM_KILLFOCUS:
        DestroyCaret();
        return queue_mouse_state(message);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return queue_mouse_state(message);
    case WM_DESTROY:
        con_unhook();
        KillTimer(kIdleTimer);
        return con_quit();
    default:
        if (const std::optional<Key> key = con_key_of_message(message))
            return con_keyq_put(*key);
        return DefWindowProc(message);
    }
}

} // namespace kaldran::debugger
