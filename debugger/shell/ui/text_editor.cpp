// Editing one line of text by key.
#include "debugger/shell/ui/field_editor.h"
#include "debugger/shell/ui/painter.h"
#include "platform/text.h"

#include <algorithm>
#include <optional>

namespace kaldran::debugger {
namespace {

// The text is edited in place in the caller's TextEdit. The limit is the number of columns it may
// use, and the cursor is an index that stays within both the text's length and the limit.
struct Editor {
    TextEdit& edit;
    std::size_t limit = 0;
    std::size_t cursor = 0;
    bool inserting = false;
};

bool accepts(EditClass edit_class, char character)
{
    switch (edit_class) {
    case EditClass::Hexadecimal:
        return is_hex_digit(character);
    case EditClass::Octal:
        return is_octal_digit(character);
    case EditClass::Binary:
        return character == '0' || character == '1';
    default:
        return true;
    }
}

void type_character(Editor& editor, char character)
{
    std::string& text = editor.edit.text;
    // A limit of 0 must be turned away first, because limit - 1 would wrap around.
    if (editor.limit == 0 || !accepts(editor.edit.edit_class, character))
        return;
    editor.cursor = std::min(editor.cursor, editor.limit - 1);
    // Inserting needs a spare column, otherwise the character overwrites: with limit 4, an x at
    // index 1 turns "ab" into "axb" but "abc" into "axc". At the end of the text there is nothing
    // to overwrite, and replace appends.
    const bool insert = editor.inserting && text.size() < editor.limit - 1;
    text.replace(editor.cursor++, insert ? 0 : 1, 1, character);
}

std::size_t end_of_text(const Editor& editor)
{
    return std::min(editor.edit.text.size(), editor.limit);
}

void move_right(Editor& editor)
{
    editor.cursor = std::min(editor.cursor + 1, end_of_text(editor));
}

// These three return the key with which the editing ends, if it does.

std::optional<Key> field_mode_key(Editor& editor, Key key)
{
    // These keys leave the field, and Right at the end of the text leaves it as Enter would.
    // Elsewhere Left and Backspace both just move the cursor; neither deletes.
    if (key == kKeyCtrlLeft || key == kKeyCtrlRight || (key == kKeyLeft && editor.cursor == 0))
        return key;
    if (key == kKeyRight && editor.cursor == end_of_text(editor))
        return kKeyEnter;
    if (key == kKeyRight)
        move_right(editor);
    else if ((key == kKeyLeft || key == kKeyBackspace) && editor.cursor > 0)
        --editor.cursor;
    return std::nullopt;
}

// Unlike in field mode, the arrow keys stay inside the text and Backspace deletes. Alt with a
// letter ends the editing and is handed back for the caller to act on.
std::optional<Key> dialog_mode_key(Editor& editor, Key key)
{
    std::string& text = editor.edit.text;
    std::size_t& cursor = editor.cursor;
    if (dbg_alt_key_letter(key) != 0)
        return key;
    if (key == kKeyBackspace && cursor > 0)
        text.erase(--cursor, 1);
    else if (key == kKeyLeft && cursor > 0)
        --cursor;
    else if (key == kKeyRight)
        move_right(editor);
    else if (key == kKeyHome || key == kKeyEnd)
        cursor = key == kKeyHome ? 0 : end_of_text(editor);
    else if (key == control_key('K'))
        text.resize(cursor);
    else if (key == kKeyCtrlLeft)
        cursor = win_word_left(cursor, text);
    else if (key == kKeyCtrlRight)
        cursor = std::min(win_word_right(cursor, text), editor.limit);
    return std::nullopt;
}

std::optional<Key> edit_key(Editor& editor, Key key)
{
    if (is_printable_key(key)) {
        type_character(editor, static_cast<char>(key));
        return std::nullopt;
    }
    // Insert toggles inserting, and any other key that is not printable ends it. Printable keys
    // have returned above, so typing leaves it on.
    editor.inserting = key == kKeyInsert && !editor.inserting;
    switch (key) {
    case kKeyDelete:
        win_delete_character(editor.edit.text, editor.cursor);
        return std::nullopt;
    // Unlike Right, this does not end the editing in field mode when the cursor is at the end.
    case control_key('L'):
        move_right(editor);
        return std::nullopt;
    case kKeyTab:
    case kKeyShiftTab:
    case kKeyEnter:
    case kKeyUp:
    case kKeyDown:
        return key;
    case kKeyEscape:
    case function_key(9):
        return kKeyEscape;
    default:
        return editor.edit.dialog_mode ? dialog_mode_key(editor, key) : field_mode_key(editor, key);
    }
}

void show(TextWindow& window, const Editor& editor)
{
    const MouseHidden hidden;
    const DrawingTarget target(window);
    const TextEdit& edit = editor.edit;
    scr_goto(edit.row, edit.column);
    scr_set_color(FIELD_EDIT);
    scr_put_padded(edit.text, edit.width);
    scr_set_caret(edit.row, edit.column + static_cast<int>(editor.cursor));
}

} // namespace

Key win_edit_text(TextWindow& window, TextEdit& edit)
{
    const int room = std::min(edit.width, window.interior.width - edit.column);
    Editor editor = {edit, static_cast<std::size_t>(std::max(room, 0))};
    // Declared after the editor so that it is removed before the state its redraw refers to goes
    // away.
    const ScreenOverlay shown([&] { show(window, editor); });
    std::optional<Key> ending;
    while (!ending) {
        show(window, editor);
        InputEvent& event = dbg_unconsumed_event();
        event.consumed = event.is(kKeyEvents);
        // An event that is not a key stays unconsumed and ends the editing with key 0.
        ending = event.consumed ? edit_key(editor, event.key) : 0;
    }
    // In field mode only the text left of the cursor is kept: typing 99 over 1234 and pressing
    // Enter gives 99, not 9934.
    if (!edit.dialog_mode)
        edit.text.resize(editor.cursor);
    return *ending;
}

void win_delete_character(std::string& text, std::size_t& cursor)
{
    if (text.empty())
        return;
    // At the end of the text the last character goes: "abc" with cursor 3 becomes "ab" with cursor
    // 2.
    cursor = std::min(cursor, text.size() - 1);
    text.erase(cursor, 1);
}

std::size_t win_word_left(std::size_t position, std::string_view text)
{
    // Stepping back first takes a cursor at a word's start to the word before, and keeps the index
    // in range when the position is the text's length. In "ab cd", 5 goes to 3 and 3 goes to 0.
    if (position > 0)
        --position;
    while (position > 0 && is_space(text[position]))
        --position;
    while (position > 0 && !is_space(text[position - 1]))
        --position;
    return position;
}

std::size_t win_word_right(std::size_t position, std::string_view text)
{
    position = std::min(position + 1, text.size());
    while (position < text.size() && !is_space(text[position]))
        ++position;
    while (position < text.size() && is_space(text[position]))
        ++position;
    return position;
}

} // namespace kaldran::debugger
