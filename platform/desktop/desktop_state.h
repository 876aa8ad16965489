// What the files of this folder share.
#pragma once

#include "platform/desktop/window.h"

#include <deque>

namespace kaldran::desktop {

struct Timer {
    int id;
    std::chrono::milliseconds interval;
    std::chrono::steady_clock::time_point due;
};

struct Desktop {
    std::vector<WindowClass> classes;
    std::unique_ptr<Display> display;
    void (*procedure)(const Message& message) = nullptr; // null while there is no window

    TextPage page;
    bool invalid = false;
    Rect caret;

    std::deque<Message> messages;
    unsigned modifiers = 0; // of the latest key
    std::vector<Timer> timers;
};

Desktop& desktop_state();

} // namespace kaldran::desktop
