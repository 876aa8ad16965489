// A program's one window. It appears on the host's display; with none it is the terminal, and with neither it is not
// seen at all.
#pragma once

#include "platform/desktop/display.h"
#include "platform/desktop/messages.h"

#include <string>
#include <string_view>

namespace kaldran::desktop {

struct WindowClass {
    std::string_view name;
    void (*procedure)(const Message& message) = nullptr;
    WindowIcon icon = {};
};

// False when the name is taken.
[[nodiscard]] bool RegisterClass(const WindowClass& window_class);

// The procedure gets WM_CREATE before this returns. The window stands at the screen's top left, unseen until
// ShowWindow. False when there is no such class or the program has a window already.
[[nodiscard]] bool CreateWindow(std::string_view class_name, const std::string& title);
void ShowWindow();

// Gives the client area that size, and makes all of it invalid. The frame is the desktop's business.
void SetWindowPos(PixelSize client_size);

// Destroys the window on WM_CLOSE, and validates it on WM_PAINT.
void DefWindowProc(const Message& message);

// WM_PAINT is pending from InvalidateRect until BeginPaint, which returns the invalid area. UpdateWindow sends it at
// once.
void InvalidateRect();
void UpdateWindow();
Rect BeginPaint();

// The caret is one border high, and hidden until ShowCaret. Drawing does not disturb it.
void CreateCaret(int width);
void DestroyCaret();
void ShowCaret();
void SetCaretPos(int x, int y);

enum SystemMetric { SM_CYBORDER, SM_MOUSEPRESENT };

int GetSystemMetrics(SystemMetric metric);

void MessageBeep();

enum MessageBoxAnswer { IDRETRY, IDCANCEL };

// Shows a warning on the error stream and asks on standard input. At the end of that the answer is Cancel.
MessageBoxAnswer MessageBox(std::string_view text, std::string_view caption);

// Forgets the window, its class and its timers. For a test: the next window appears on `display`.
void reset_desktop(std::unique_ptr<Display> display);

} // namespace kaldran::desktop
