// Keys, the mouse and the focus in a dialog.
#include "debugger/shell/ui/dialog_controls.h"
#include "debugger/shell/ui/field_editor.h"
#include "debugger/shell/ui/painter.h"
#include "platform/text.h"

#include <utility>

namespace kaldran::debugger {
namespace {

constexpr int kFlashes = 3;
constexpr std::uint32_t kFlashTicks = 3;

// Each activation overwrites the result, so the callback's last return value is the one that
// remains.
void notify(TextWindow& dialog, int id)
{
    DialogState& state = dlg_state(dialog);
    state.result = state.callback(dialog, DlgEvent::Activated, id);
}

// The number of changes is even, so kDlgPressed ends as it began. Here 2 * 3 = 6 changes of 3
// ticks hold the dialog for 18 ticks before the callback hears of the press.
void flash(TextWindow& dialog, DlgControl& button)
{
    for (int change = 0; change < 2 * kFlashes; ++change) {
        button.set(kDlgPressed, !button.has(kDlgPressed));
        dlg_draw_control(dialog, button);
        scr_pause_ticks(kFlashTicks);
    }
}

void edit(TextWindow& dialog, DlgControl& field)
{
    // The editor gets the same column and width that draw_edit_field uses, so it lies exactly
    // between the brackets.
    TextEdit edit = {.row = field.rect.row,
                     .column = field.text_column(),
                     .width = field.text_width(),
                     .dialog_mode = true,
                     .text = field.text};
    win_edit_text(dialog, edit);
    // Drops trailing blanks. In a text of blanks only, find_last_not_of gives npos, and npos + 1
    // wraps to 0, which erases everything.
    edit.text.erase(edit.text.find_last_not_of(' ') + 1);
    field.text = std::move(edit.text);
    dlg_draw_control(dialog, field);

    // Whatever ended the editing is meant for the dialog: Tab moves on, Enter presses the default button.
    dbg_current_event().consumed = false;
}

// The control's own change or editing comes first and notify last, so the callback runs after it.
// Multi-line fields and group boxes are only redrawn and never reach the callback.
void activate(TextWindow& dialog, DlgControl& control)
{
    switch (control.type) {
    case DlgType::RadioButton:
        dlg_select_radio(dialog, control.id);
        break;
    case DlgType::CheckBox:
        dlg_set_check(dialog, control.id, !control.has(kDlgChecked));
        break;
    case DlgType::PushButton:
        flash(dialog, control);
        break;
    case DlgType::Edit:
        edit(dialog, control);
        break;
    case DlgType::MultiLineEdit:
    case DlgType::GroupBox:
        dlg_draw_control(dialog, control);
        return;
    }
    notify(dialog, control.id);
}

void focus_and_activate(TextWindow& dialog, DlgControl& control)
{
    // Focus comes first because it makes a push button the default, and the button should look so
    // while it flashes.
    dlg_focus_control(dialog, control);
    activate(dialog, control);
}

void take_mouse(TextWindow& dialog, const InputEvent& event)
{
    // Control rectangles count from the interior's corner: a click on row 8 in an interior that
    // starts at row 5 is row 3 here.
    const int row = event.row - dialog.interior.row;
    const int column = event.column - dialog.interior.column;
    // The first focusable control under the mouse wins, so a control without kDlgFocusable does
    // not block one that it surrounds. A press or drag moves only the focus; the release activates
    // the control it falls on.
    for (DlgControl& control : dlg_state(dialog).controls) {
        if (!control.has(kDlgFocusable) || !scr_point_in_rect(row, column, control.rect))
            continue;
        dlg_focus_control(dialog, control);
        if (event.is(kReleaseEvents))
            activate(dialog, control);
        return;
    }
}

DlgControl& next_in_arrow_order(DialogState& state, int step)
{
    DlgControl* control = &state.group_neighbour(*state.focused, step);
    // The ring of the group leads back to the focused control, which ends the search when no other
    // control in it can take the focus. The caller must make sure that something is focused.
    while (control != state.focused && !control->has(kDlgFocusable))
        control = &state.group_neighbour(*control, step);
    return *control;
}

void take_arrow(TextWindow& dialog, int step)
{
    DlgControl& control = next_in_arrow_order(dlg_state(dialog), step);
    dlg_focus_control(dialog, control);
    // Reaching a radio button with an arrow key also selects it; other controls only get the
    // focus.
    if (control.type == DlgType::RadioButton)
        activate(dialog, control);
}

void take_enter(TextWindow& dialog)
{
    for (DlgControl& control : dlg_state(dialog).controls) {
        if (control.type == DlgType::PushButton && control.has(kDlgChecked) && !control.has(kDlgDisabled)) {
            focus_and_activate(dialog, control);
            return;
        }
    }
    // With no enabled default button, Enter moves on like the down arrow, but without activating a
    // radio button.
    dlg_focus_control(dialog, next_in_arrow_order(dlg_state(dialog), 1));
}

void take_hot_letter(TextWindow& dialog, Key key)
{
    DialogState& state = dlg_state(dialog);
    const char letter = is_character_key(key) ? to_upper(static_cast<char>(key)) : dbg_alt_key_letter(key);
    DlgControl* control = state.focused;
    do {
        // Fails for npos, the mark of a label without a hot letter, and so keeps the index below
        // in range.
        const bool has_hot_letter = control->hot_position < control->label.size();
        if (has_hot_letter && to_upper(control->label[control->hot_position]) == letter &&
            !control->has(kDlgDisabled)) {
            focus_and_activate(dialog, *control);
            return;
        }
        // The search starts at the focused control and goes once round the ring, so of two
        // controls with the same letter the focused one wins, then the nearest after it.
        control = &state.neighbour(*control, 1);
    } while (control != state.focused);
}

void take_key(TextWindow& dialog, InputEvent& event)
{
    DlgControl& focused = *dlg_state(dialog).focused;
    const Key key = event.key;
    // The order of these tests matters. Shift+Tab is of kind EV_CHAR and would start the editing
    // if the edit field were asked first; in turn, the edit field must come before the arrows, the
    // space and the hot letters.
    if (key == kKeyTab || key == kKeyShiftTab) {
        dlg_tab(dialog, key == kKeyTab ? 1 : -1);
    } else if (key == kKeyEnter) {
        take_enter(dialog);
    } else if (focused.type == DlgType::Edit && (event.is(EV_CHAR) || key == kKeyRight || key == kKeyEnd)) {
        // While the event is unconsumed, dbg_unconsumed_event hands out this same key again
        // instead of waiting for another, so the key that starts the editing is not lost.
        event.consumed = false;
        activate(dialog, focused);
    } else if (key == kKeyUp || key == kKeyLeft) {
        take_arrow(dialog, -1);
    } else if (key == kKeyDown || key == kKeyRight) {
        take_arrow(dialog, 1);
    } else if (key == ' ' || key == function_key(9)) {
        activate(dialog, focused);
    } else {
        take_hot_letter(dialog, key);
    }
}

} // namespace

void dlg_take_input(TextWindow& dialog)
{
    InputEvent& event = dbg_current_event();
    // Set before the event is handled, because edit clears it again for the key that ended the
    // editing.
    event.consumed = true;
    if (event.is(kMouseEvents))
        take_mouse(dialog, event);
    else if (event.key == kKeyEscape || event.key == function_key(4))
        notify(dialog, kDlgCancel);
    else if (dlg_state(dialog).focused != nullptr)
        take_key(dialog, event);
}

void dlg_focus_control(TextWindow& dialog, DlgControl& control)
{
    DialogState& state = dlg_state(dialog);
    state.focused = &control;
    // A focused push button is the default; with the focus elsewhere the default goes back to the
    // button with id kDlgOk. Only buttons whose mark changes are redrawn: on the way from button 2
    // to an edit field, 2 loses it and 1 gains it.
    const int default_id = control.type == DlgType::PushButton ? control.id : kDlgOk;
    for (DlgControl& button : state.controls) {
        if (button.type == DlgType::PushButton && button.has(kDlgChecked) != (button.id == default_id)) {
            button.set(kDlgChecked, button.id == default_id);
            dlg_draw_control(dialog, button);
        }
    }
}

void dlg_tab(TextWindow& dialog, int step)
{
    DialogState& state = dlg_state(dialog);
    DlgControl* control = &state.neighbour(*state.focused, step);
    while (control != state.focused && !control->has(kDlgTabStop | kDlgFocusable))
        control = &state.neighbour(*control, step);
    // False only when the search came back to its start and that control can no longer hold the
    // focus. With nothing focused, dlg_take_input still serves the mouse, Esc and F4, but drops
    // other keys.
    if (control->has(kDlgFocusable))
        dlg_focus_control(dialog, *control);
    else
        state.focused = nullptr;
}

} // namespace kaldran::debugger
