#include "debugger/shell/console/windows/key_messages.h"

#include "platform/text.h"

namespace kaldran::debugger {
namespace {

using namespace desktop;

struct CursorKey {
    ScanCode scan_code;
    Key plain;
    Key with_ctrl;
};

constexpr CursorKey kCursorKeys[] = {
    {kScanPageUp, kKeyPageUp, kKeyCtrlPageUp},
    {kScanPageDown, kKeyPageDown, kKeyCtrlPageDown},
    {kScanEnd, kKeyEnd, kKeyCtrlEnd},
    {kScanHome, kKeyHome, kKeyCtrlHome},
    {kScanLeft, kKeyLeft, kKeyCtrlLeft},
    {kScanRight, kKeyRight, kKeyCtrlRight},
    {kScanUp, kKeyUp, kKeyUp},
    {kScanDown, kKeyDown, kKeyDown},
    {kScanInsert, kKeyInsert, kKeyInsert},
    {kScanDelete, kKeyDelete, kKeyDelete},
};

constexpr unsigned kScanAlt1 = 0x78;
constexpr unsigned kScanAlt0 = 0x81;

FunctionKeyModifier held_modifier()
{
    if (GetKeyState(kCtrlHeld))
        return FunctionKeyModifier::Ctrl;
    return GetKeyState(kShiftHeld) ? FunctionKeyModifier::Shift : FunctionKeyModifier::None;
}

std::optional<Key> function_key_of(const Message& message, FunctionKeyModifier modifier)
{
    if (message.scan_code < kScanF1 || message.scan_code > kScanF10)
        return std::nullopt;
    return function_key(message.scan_code - kScanF1 + 1, modifier);
}

std::optional<Key> pressed_key(const Message& message)
{
    for (const CursorKey& key : kCursorKeys) {
        if (key.scan_code == message.scan_code)
            return GetKeyState(kCtrlHeld) ? key.with_ctrl : key.plain;
    }
    return function_key_of(message, held_modifier());
}

std::optional<Key> alt_character_key(const Message& message)
{
    const auto character = static_cast<char>(message.character);
    if (is_letter(character))
        return make_key_word(message.scan_code);
    if (is_digit(character))
        return make_key_word(character == '0' ? kScanAlt0 : kScanAlt1 + (character - '1'));
    return std::nullopt;
}

} // namespace

std::optional<Key> con_key_of_message(const Message& message)
{
    switch (message.id) {
    case WM_KEYDOWN:
        return pressed_key(message);
    case WM_SYSKEYDOWN:
        // F10 comes this way with or without Alt.
        return function_key_of(message, message.scan_code == kScanF10 ? held_modifier() : FunctionKeyModifier::Alt);
    case WM_CHAR:
        return message.character == kKeyTab && GetKeyState(kShiftHeld) ? kKeyShiftTab : Key{message.character};
    case WM_SYSCHAR:
        return alt_character_key(message);
    default:
        return std::nullopt;
    }
}

} // namespace kaldran::debugger
