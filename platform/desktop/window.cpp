/*
 * Keeps the program's single window: its classes, procedure, page, caret and display, all in one
 * static Desktop. RegisterClass comes first, then CreateWindow, which picks a display and sends
 * WM_CREATE; SetWindowPos lays out the page and ShowWindow hands it to the display. Painting runs
 * on one flag that InvalidateRect sets and BeginPaint clears. DefWindowProc ends the window by
 * taking its procedure away, which also stops the flow of messages.
 */
#include "platform/desktop/window.h"

#include "platform/desktop/desktop_state.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/search.h"
#include "platform/text.h"

#include <utility>

namespace kaldran::desktop {
namespace {

constexpr int kBorderHeight = 2;

// Until the program gives the window a size of its own.
constexpr PixelSize kFirstSize{640, 400};

// The result points into the vector of classes, so registering another class may leave it
// dangling.
const WindowClass* find_class(std::string_view name)
{
    const std::vector<WindowClass>& classes = desktop_state().classes;
    return find_by(classes, &WindowClass::name, name);
}

std::unique_ptr<Display> open_display(const std::string& title, const WindowIcon& icon)
{
    // A window of the host is tried first. Without one, or without fonts to draw in it, the
    // terminal takes its place.
    std::unique_ptr<HostWindow> window =
        open_host_window({.title = title, .size = kFirstSize, .at_top_left = true, .hidden = true, .icon = icon});
    if (!window)
        return make_terminal_display();
    std::vector<BitmapFont> fonts = load_terminal_fonts();
    if (!fonts.empty())
        return make_pixel_display(std::move(window), std::move(fonts));
    print_error("%s: the Terminus font was not found, so the terminal is used in place of a window\n", title);
    return make_terminal_display();
}

} // namespace

Desktop& desktop_state()
{
    static Desktop state;
    return state;
}

void reset_desktop(std::unique_ptr<Display> display)
{
    desktop_state() = {.display = std::move(display)};
}

bool RegisterClass(const WindowClass& window_class)
{
    if (find_class(window_class.name))
        return false;
    desktop_state().classes.push_back(window_class);
    return true;
}

bool CreateWindow(std::string_view class_name, const std::string& title)
{
    Desktop& state = desktop_state();
    const WindowClass* window_class = find_class(class_name);
    // A procedure that is set is the mark of an existing window.
    if (!window_class || state.procedure)
        return false;
    // A display that is already there is used again, be it from reset_desktop or from a window
    // since destroyed; the title and icon then play no part.
    if (!state.display)
        state.display = open_display(title, window_class->icon);
    // SetWindowPos divides by this font's cell, so the font has to be set before the program can
    // call it from WM_CREATE.
    state.page.font = &state.display->stock_font();
    // Set before the dispatch, which would drop WM_CREATE without it.
    state.procedure = window_class->procedure;
    DispatchMessage({WM_CREATE});
    return true;
}

void ShowWindow()
{
    Desktop& state = desktop_state();
    state.display->show(state.page);
}

void SetWindowPos(PixelSize client_size)
{
    Desktop& state = desktop_state();
    // This blanks the glyphs, so the program has to draw them all again; hence the InvalidateRect
    // below.
    state.page.resize(client_size);
    state.display->set_size(client_size);
    InvalidateRect();
}

void DefWindowProc(const Message& message)
{
    // Painting must reach BeginPaint, or WM_PAINT would stay pending. On WM_CLOSE the procedure is
    // cleared before it is called with WM_DESTROY, so the window already counts as gone while it
    // handles that.
    if (message.id == WM_PAINT)
        BeginPaint();
    else if (message.id == WM_CLOSE)
        std::exchange(desktop_state().procedure, nullptr)({WM_DESTROY});
}

void InvalidateRect()
{
    desktop_state().invalid = true;
}

void UpdateWindow()
{
    if (desktop_state().invalid)
        DispatchMessage({WM_PAINT});
}

Rect BeginPaint()
{
    Desktop& state = desktop_state();
    // The area is the whole page or, when nothing is invalid, empty.
    const PixelSize size = std::exchange(state.invalid, false) ? state.page.size() : PixelSize{};
    return {0, 0, size.width, size.height};
}

void CreateCaret(int width)
{
    DestroyCaret();
    // This copy keeps the place and width while the caret is hidden; the one in the page is what a
    // display shows.
    desktop_state().caret = {0, 0, width, kBorderHeight};
}

void DestroyCaret()
{
    desktop_state().page.caret.reset();
}

void ShowCaret()
{
    Desktop& state = desktop_state();
    state.page.caret = state.caret;
}

void SetCaretPos(int x, int y)
{
    Desktop& state = desktop_state();
    // The width is carried over: a caret 8 wide moved to 24, 30 becomes 24, 30, 32, 32. While
    // hidden, it only remembers the place.
    state.caret = {x, y, x + state.caret.right - state.caret.left, y + kBorderHeight};
    if (state.page.caret)
        ShowCaret();
}

int GetSystemMetrics(SystemMetric metric)
{
    return metric == SM_CYBORDER ? kBorderHeight : static_cast<int>(desktop_state().display->has_mouse());
}

void MessageBeep()
{
    beep();
}

MessageBoxAnswer MessageBox(std::string_view text, std::string_view caption)
{
    print_error("%s: %s\nRetry or Cancel? ", caption, text);
    const std::string answer = read_input_line().value_or("");
    // Only the first letter counts, in either case. An empty line is Cancel, like the end of the
    // input.
    return !answer.empty() && to_lower(answer.front()) == 'r' ? IDRETRY : IDCANCEL;
}

} // namespace kaldran::desktop
