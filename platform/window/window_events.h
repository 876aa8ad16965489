// What the user does to a window on the host's display.
#pragma once

#include "platform/key_words.h"

#include <cstdint>
#include <optional>
#include <variant>

namespace kaldran {

struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize&) const = default;
};

// A key of the PC's keyboard has gone down, repeats, or has come up. Shift, Ctrl and Alt are not reported as keys, and
// without Num Lock the keypad is the cursor block.
struct KeyEvent {
    bool down = true;
    std::uint8_t scan_code = 0; // a ScanCode, or that of the US key with the same `character`
    std::uint8_t character = 0; // what the key types by itself, or 0
    unsigned modifiers = 0;     // KeyModifier bits
};

// A character of code page 437 has been typed; the key's own event, if it has one, came first. Enter, Esc, Tab,
// Backspace and Ctrl with a letter type their control codes. Nothing is typed while Alt is held.
struct TextEvent {
    std::uint8_t character = 0;
    unsigned modifiers = 0;
};

enum class MouseAction { Move, LeftDown, LeftUp, RightDown, RightUp };

// During a drag the position can lie outside the window.
struct MouseEvent {
    MouseAction action = MouseAction::Move;
    int x = 0;
    int y = 0;
};

struct FocusEvent {
    bool gained = false;
};

// The user has changed the size of the window's inside.
struct ResizeEvent {
    PixelSize size;
};

// The user asks for the window to be closed; it stays open until it is destroyed. The loss of the display is reported
// the same way.
struct CloseEvent {};

using WindowEvent = std::variant<KeyEvent, TextEvent, MouseEvent, FocusEvent, ResizeEvent, CloseEvent>;

// What the BIOS would put into its keyboard buffer for the event.
std::optional<KeyWord> bios_key_word(const WindowEvent& event);

} // namespace kaldran
