/*
 * Gives typed text the key word of its character, with Shift+Tab as the exception, and looks up
 * pressed keys as extended ones; releases and other events give nothing.
 */
#include "platform/window/window_events.h"

namespace kaldran {

std::optional<KeyWord> bios_key_word(const WindowEvent& event)
{
    if (const auto* text = std::get_if<TextEvent>(&event)) {
        const bool back_tab = text->character == '\t' && text->modifiers == kShiftHeld;
        return back_tab ? kShiftTabKeyWord : key_word_of(text->character);
    }
    const auto* key = std::get_if<KeyEvent>(&event);
    return key && key->down ? extended_key_word(key->scan_code, key->modifiers) : std::nullopt;
}

} // namespace kaldran
