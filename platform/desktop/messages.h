// The window's message queue and timers. A program gets its messages and hands each to the window procedure.
#pragma once

#include "platform/key_words.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace kaldran::desktop {

enum MessageId {
    WM_CREATE,
    WM_CLOSE,
    WM_DESTROY,
    WM_SIZE,
    WM_PAINT,
    WM_SETFOCUS,
    WM_KILLFOCUS,
    WM_TIMER,

    WM_KEYDOWN,
    WM_KEYUP,
    WM_CHAR,
    // The same with Alt held, and for F10.
    WM_SYSKEYDOWN,
    WM_SYSKEYUP,
    WM_SYSCHAR,

    WM_MOUSEMOVE,
    WM_LBUTTONDOWN,
    WM_LBUTTONUP,
    WM_RBUTTONDOWN,
    WM_RBUTTONUP,
};

struct Message {
    MessageId id = WM_TIMER;

    // The pointer's place in pixels; for WM_SIZE the width and height that the user has given the client area.
    int x = 0;
    int y = 0;

    std::uint8_t scan_code = 0; // 0 for a character that is typed without Alt
    std::uint8_t character = 0; // what the key types, or 0
};

// Removes the oldest message. It never waits, and is cheap enough for a busy loop. The window is brought up to date
// here and in WaitMessage.
std::optional<Message> PeekMessage();

// Sleeps until a message is pending. It may return sooner.
void WaitMessage();

// For a key that types a character, makes WM_CHAR or WM_SYSCHAR the next message.
void TranslateMessage(const Message& message);

void DispatchMessage(const Message& message);

// Whether the key was held when the latest keyboard message came about.
bool GetKeyState(KeyModifier key);

constexpr int kMostTimers = 16;

// WM_TIMER comes at that interval while no other message is pending. False when all timers are taken.
[[nodiscard]] bool SetTimer(int timer, std::chrono::milliseconds interval);
void KillTimer(int timer);

// With no display the keys can be the bytes of a pipe or a file, and these come to an end.
bool keys_are_piped();
bool messages_ended();

} // namespace kaldran::desktop
