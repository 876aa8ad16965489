/*
 * Edits the values shown in a window in place and assigns what was typed by evaluating an
 * expression. win_edit_field drives a loop: edit_value opens the line editor over a field,
 * as_expression restores the marks of its class, and assign evaluates the result. The key that
 * ended the editing then chooses the neighbour to edit next. An assignment may rebuild the
 * window's lines, so the steps pass positions and look fields up again.
 */
#include "debugger/shell/ui/field_editor.h"

#include "debugger/program/expr/evaluator.h"
#include "debugger/program/expr/parser.h"
#include "debugger/program/expr/value_field.h"
#include "debugger/shell/ui/text_window.h"
#include "platform/text.h"

#include <optional>
#include <utility>

namespace kaldran::debugger {
namespace {

// The value as it is shown, without the marks of its class, which are not edited.
std::string text_to_edit(const TextField& field)
{
    std::string_view text = field.value;
    // Binary digits are typed afresh. Leaving the field empty changes nothing, as edit_value
    // ignores empty text.
    if (field.edit_class == EditClass::Binary)
        return {};
    // as_expression puts the prefix back; kept here, it would come out twice.
    if (field.edit_class == EditClass::Hexadecimal && text.starts_with("0x"))
        text.remove_prefix(2);
    return std::string(text);
}

std::string as_expression(EditClass edit_class, const std::string& typed)
{
    switch (edit_class) {
    case EditClass::Hexadecimal:
        return "0x" + std::string(trimmed(typed));
    case EditClass::Octal:
        return "0" + std::string(trimmed(typed));
    case EditClass::Character:
        // Not trimmed like the numbers, because a blank is itself a character that can be
        // assigned.
        return "'" + typed + "'";
    case EditClass::Binary: {
        std::uint32_t value = 0;
        // "101" runs through 1, 2 and 5 and leaves as 0x5. Any character but '1' counts as 0, and
        // past 32 digits the first ones are shifted out.
        for (const char digit : typed)
            value = value << 1 | (digit == '1' ? 1 : 0);
        return pc_format("0x%lx", value);
    }
    default:
        return typed;
    }
}

bool assign(const ExprNode& subject, const std::string& expression)
{
    ExprTree value = expr_parse(expression);
    if (!value) {
        cmd_printf(ERROR_MSG, "\rInvalid input");
        return false;
    }
    const ExprTree assignment = expr_make_edit(subject, std::move(value));
    // The assignment takes place as an effect of the evaluation, so it needs this mode. A tree
    // that could not be built is reported like a failed evaluation.
    if (!assignment || !eval_expression(*assignment, EvalMode::Effects)) {
        cmd_printf(ERROR_MSG, "\rError in expression");
        return false;
    }
    return true;
}

// A change of display mode would take the window away under the editor, so that request stays pending.
void flush_changes()
{
    dbg_report_target_errors(ErrorReport::UpToFatal);
    // The mode bits are taken out for the flush and raised again after it; all other pending
    // updates go through now.
    const UpdateFlags mode_request = dbg_shell().pending & kDisplayModes;
    dbg_shell().pending &= ~kDisplayModes;
    dbg_flush_updates();
    dbg_raise_updates(mode_request);
}

// The field is looked up afresh after every step that may have rebuilt the window's lines.
Key edit_value(TextWindow& window, FieldPosition position)
{
    const TextField& field = window.field(position);
    // A copy, since the field and its own tree may be gone once the lines are rebuilt.
    const ExprTree subject = expr_copy_tree(*field.subject);
    TextEdit edit = {.row = position.line - window.first_line,
                     .column = field.value_column,
                     .width = field.value_width,
                     .edit_class = field.edit_class,
                     .text = text_to_edit(field)};
    const Key ending = win_edit_text(window, edit);
    const bool wanted = ending != 0 && ending != kKeyEscape && !edit.text.empty();

    if (wanted && assign(*subject, as_expression(edit.edit_class, edit.text))) {
        flush_changes();
        // The flush may have left no field at this position. One that is there is read anew and
        // highlighted, unless it shows an error.
        if (TextField* changed = win_field_at(window, position)) {
            ctype_refresh_field(*changed);
            if (changed->value_color != FIELD_ERROR)
                changed->value_color = FIELD_HILITE;
        }
    }
    // Also needed after Escape or a failed assignment, to replace the typed text with the field's
    // value.
    win_draw_line(window, position.line);
    return ending;
}

// Enter moves on like the right arrow. A key that gives no direction ends the loop in
// win_edit_field, which returns it to the caller.
std::optional<Direction> direction_of(Key ending)
{
    switch (ending) {
    case kKeyEnter:
    case kKeyRight:
    case kKeyCtrlRight:
        return Direction::Right;
    case kKeyLeft:
    case kKeyCtrlLeft:
        return Direction::Left;
    case kKeyUp:
        return Direction::Up;
    case kKeyDown:
        return Direction::Down;
    default:
        return std::nullopt;
    }
}

// A field's subject tells it from the field that a scroll has brought to the same place.
const ExprNode* current_subject(TextWindow& window)
{
    const TextField* field = win_current_field(window);
    return field != nullptr && field->edit_class != EditClass::None ? field->subject.get() : nullptr;
}

} // namespace

Key win_edit_field(TextWindow& window, FieldPosition position)
{
    win_set_current(window, position);
    Key ending = 0;
    for (bool editable = current_subject(window) != nullptr; editable;) {
        ending = edit_value(window, {window.current_line, window.current_field.value_or(0)});
        const std::optional<Direction> direction = direction_of(ending);
        if (!direction)
            break;
        // Taken after edit_value, because the assignment may have replaced the subject, and an
        // older pointer would not compare reliably.
        const ExprNode* const edited = current_subject(window);
        win_move_cursor(window, *direction);
        const ExprNode* const next = current_subject(window);
        // An unchanged subject means that the cursor could not move, as at an edge; without this
        // test the same field would open again.
        editable = next != nullptr && next != edited && expr_is_editable(*next);
    }
    return ending;
}

void win_edit_action(TextWindow& window, FieldPosition position, const InputEvent& /*event*/)
{
    win_edit_field(window, position);
}

} // namespace kaldran::debugger
