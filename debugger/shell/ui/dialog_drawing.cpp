// How a dialog's controls look, and where the cursor stands in them.
#include "debugger/shell/ui/dialog_controls.h"
#include "debugger/shell/ui/painter.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

struct Colors {
    Attribute plain;
    Attribute hot;
};

// Disabled is tested before pressed, so a disabled control stays faint in either case. Its hot
// letter gets the same faint colour, as take_hot_letter passes over disabled controls.
Colors colors_of(const DlgControl& control)
{
    if (control.has(kDlgDisabled)) {
        const auto faint = static_cast<Attribute>(scr_color(MENU_ENTRY) | kBrightBit);
        return {faint, faint};
    }
    if (control.has(kDlgPressed))
        return {scr_color(MENU_HILITE), scr_color(MENU_HICMD)};
    return {scr_color(MENU_ENTRY), scr_color(MENU_CMD)};
}

// Only the drawing hides the mark of a disabled control; kDlgChecked itself stays set in its
// state.
bool shows_check(const DlgControl& control)
{
    return control.has(kDlgChecked) && !control.has(kDlgDisabled);
}

void put(Attribute attribute, std::string_view text)
{
    scr_set_attr(attribute);
    scr_put_string(text);
}

// Leaves the plain colour set.
void draw_label(const DlgControl& control)
{
    const Colors colors = colors_of(control);
    // Without a hot letter hot_position is npos, which no position equals, so the whole label
    // comes out plain.
    for (std::size_t position = 0; position < control.label.size(); ++position) {
        scr_set_attr(position == control.hot_position ? colors.hot : colors.plain);
        scr_put_char(control.label[position]);
    }
    scr_set_attr(colors.plain);
}

void draw_switch(const DlgControl& control, std::string_view format, char mark)
{
    put(colors_of(control).plain, pc_format(format, shows_check(control) ? mark : ' '));
    draw_label(control);
}

// The brackets take two cells on each side in both forms, "<<OK>>" and " <OK> ", so a change of
// default overwrites exactly the same cells and the label stays at column + 2.
void draw_push_button(const DlgControl& control)
{
    const bool is_default = shows_check(control);
    const Attribute brackets = is_default ? colors_of(control).hot : colors_of(control).plain;
    put(brackets, is_default ? "<<" : " <");
    draw_label(control);
    put(brackets, is_default ? ">>" : "> ");
}

void draw_edit_field(const DlgControl& control)
{
    constexpr std::string_view kNotAvailable = "N/A";
    const bool disabled = control.has(kDlgDisabled);
    // A label too long for the rectangle makes text_width negative. Unclamped, the cast would turn
    // that into a huge size for the resize below.
    const auto width = static_cast<std::size_t>(std::max(control.text_width(), 0));
    std::string text = control.text;
    if (disabled)
        text = width >= kNotAvailable.size() ? kNotAvailable : "";
    // Cuts or fills a copy, so the field's stored text is untouched. A 4-letter label in a
    // rectangle 12 wide leaves 12 - 4 - 2 = 6 cells, and "ab" shows as [ab....].
    text.resize(width, disabled ? ' ' : '.');
    draw_label(control);
    scr_put_string('[' + text + ']');
}

void draw_multi_line_field(const DlgControl& control)
{
    const WindowRect& rect = control.rect;
    std::string_view rest = control.text;
    draw_label(control);
    for (int row = 0; row < rect.height; ++row) {
        const int indent = row == 0 ? control.label_length() : 0;
        const std::string_view line = rest.substr(0, rest.find('\n'));
        // The extra 1 drops the newline, and min covers a last line without one. From "ab\ncd" the
        // first pass removes 3 characters and the second 2; later rows then print empty lines.
        rest.remove_prefix(std::min(line.size() + 1, rest.size()));
        scr_goto(rect.row + row, rect.column + indent);
        scr_put_padded(line, rect.width - indent);
    }
}

void draw_group_box(const TextWindow& dialog, const DlgControl& control)
{
    WindowRect box = control.rect;
    box.row += dialog.interior.row;
    box.column += dialog.interior.column;
    // The box is shifted by the interior's origin and clipped to it, while scr_goto takes
    // positions inside the dialog. The label comes after the box because it lies on the top
    // border.
    scr_draw_box(colors_of(control).plain, kSingleLineBorder, intersection(box, dialog.interior));
    scr_goto(control.rect.row, control.rect.column + 1);
    draw_label(control);
}

} // namespace

void dlg_draw_control(TextWindow& dialog, const DlgControl& control)
{
    if (!dlg_state(dialog).running)
        return;
    const MouseHidden hidden;
    const DrawingTarget target(dialog);
    scr_goto(control.rect.row, control.rect.column);
    switch (control.type) {
    case DlgType::RadioButton:
        return draw_switch(control, "(%c)", '*');
    case DlgType::CheckBox:
        return draw_switch(control, "[%c]", 'X');
    case DlgType::PushButton:
        return draw_push_button(control);
    case DlgType::Edit:
        return draw_edit_field(control);
    case DlgType::MultiLineEdit:
        return draw_multi_line_field(control);
    case DlgType::GroupBox:
        return draw_group_box(dialog, control);
    }
}

void dlg_place_cursor(TextWindow& dialog)
{
    const DlgControl* control = dlg_state(dialog).focused;
    if (control == nullptr)
        return;
    // Right for an edit field; the other types replace it. With rect.column 10 and a 4-letter
    // label, an edit field gets 15, a switch 11 between its brackets, and a push button 12 on its
    // first letter.
    int column = control->text_column();
    if (control->type == DlgType::RadioButton || control->type == DlgType::CheckBox)
        column = control->rect.column + 1;
    else if (control->type == DlgType::PushButton)
        column = control->rect.column + 2;
    const DrawingTarget target(dialog);
    scr_set_caret(control->rect.row, column);
}

} // namespace kaldran::debugger
