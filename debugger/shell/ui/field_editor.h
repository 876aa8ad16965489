// Editing in place: the value of a field, or the text of a dialog's edit field.
#pragma once

#include "debugger/shell/ui/window.h"

#include <string>
#include <string_view>

namespace kaldran::debugger {

// Makes the field current, lets the user type a new value and assigns it to the field's subject; goes on in the
// neighbouring field that the ending key leads to. Returns the last ending key, 0 when a mouse event ended it.
Key win_edit_field(TextWindow& window, FieldPosition position);

// win_edit_field as a field's action.
void win_edit_action(TextWindow& window, FieldPosition position, const InputEvent& event);

struct TextEdit {
    int row = 0; // in the window's interior
    int column = 0;
    int width = 0;
    EditClass edit_class = EditClass::Text;
    bool dialog_mode = false;
    std::string text;
};

// Outside dialog mode the text ends up cut at the cursor, since what lies beyond is the rest of the old value.
// Returns the ending key (Esc for F9 too), which is consumed; 0 when a mouse event, left unconsumed, ended it.
Key win_edit_text(TextWindow& window, TextEdit& edit);

// Deletes the character at the cursor; at the end of the text, the last one.
void win_delete_character(std::string& text, std::size_t& cursor);

std::size_t win_word_left(std::size_t position, std::string_view text);
std::size_t win_word_right(std::size_t position, std::string_view text);

} // namespace kaldran::debugger
