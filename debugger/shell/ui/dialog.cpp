#include "debugger/program/expr/parser.h"
#include "debugger/shell/language/lexer/lexer.h"
#include "debugger/shell/ui/dialog_controls.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"
#include "platform/search.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace kaldran::debugger {
namespace {

constexpr WindowFlags kDialogStyle =
    WIN_F_FRAMED | WIN_F_NO_RESIZE | WIN_F_NO_MOVE | WIN_F_CHARS | WIN_F_KEYS | WIN_F_CLOSABLE | kDisplayModes;

std::unique_ptr<DialogState> build(std::span<const DlgControlTemplate> controls, DlgCallback callback)
{
    auto state = std::make_unique<DialogState>();
    state->callback = std::move(callback);
    for (const DlgControlTemplate& row : controls) {
        DlgControl control = {row, row.label.find('&')};
        if (control.hot_position != std::string::npos)
            control.label.erase(control.hot_position, 1);
        state->controls.push_back(std::move(control));
    }
    const auto first = std::ranges::find_if(
        state->controls, [](const DlgControl& control) { return control.has(kDlgTabStop | kDlgFocusable); });
    if (first != state->controls.end())
        state->focused = &*first;
    return state;
}

void draw_frame(TextWindow& dialog, bool active)
{
    const BorderStyles& styles = scr_border_styles();
    scr_draw_frame(scr_color(MENU_ENTRY), dialog, active ? styles.active : styles.inactive);
}

void draw(TextWindow& dialog)
{
    scr_clear_window(scr_color(MENU_ENTRY));
    draw_frame(dialog, dialog.z_index == 1);
    if (dialog.has(WIN_F_HIDDEN))
        return;
    for (const DlgControl& control : dlg_state(dialog).controls)
        dlg_draw_control(dialog, control);
}

DlgControl* find_of_type(TextWindow& dialog, int id, DlgType type)
{
    DlgControl* control = dlg_state(dialog).find(id);
    return control != nullptr && control->type == type ? control : nullptr;
}

std::vector<DlgControl*> radio_group(TextWindow& dialog, int id)
{
    std::vector<DlgControl*> group;
    DlgControl* const first = dlg_state(dialog).find(id);
    for (DlgControl* control = first; control != nullptr;) {
        if (control->type == DlgType::RadioButton)
            group.push_back(control);
        control = &dlg_state(dialog).group_neighbour(*control, 1);
        if (control == first)
            break;
    }
    return group;
}

void set_enabled(TextWindow& dialog, int first_id, int last_id, bool enabled)
{
    for (DlgControl& control : dlg_state(dialog).controls) {
        if (control.id < first_id || control.id > last_id)
            continue;
        control.set(kDlgDisabled, !enabled);
        control.set(kDlgFocusable, enabled && !control.has(kDlgNeverFocused));
        dlg_draw_control(dialog, control);
    }
}

} // namespace

DlgControl* DialogState::find(int id)
{
    return find_by(controls, &DlgControl::id, id);
}

DlgControl& DialogState::neighbour(const DlgControl& control, int step)
{
    const auto count = std::ssize(controls);
    return controls[(&control - controls.data() + step + count) % count];
}

DlgControl& DialogState::group_neighbour(DlgControl& control, int step)
{
    const auto at_edge = [this](const DlgControl& member, int towards) {
        return (towards > 0 ? neighbour(member, 1) : member).has(kDlgGroupStart);
    };
    if (!at_edge(control, step))
        return neighbour(control, step);
    DlgControl* other_end = &control;
    while (!at_edge(*other_end, -step))
        other_end = &neighbour(*other_end, -step);
    return *other_end;
}

int dlg_run(std::string_view title, WindowRect rect, std::span<const DlgControlTemplate> controls, DlgCallback callback)
{
    TextWindow* const opened = win_open(win_dialog_kind(rect), {.handler = dlg_window_handler,
                                                                .title = std::string(title),
                                                                .data = build(controls, std::move(callback)),
                                                                .flags = kDialogStyle});
    if (opened == nullptr)
        return 0;
    const std::shared_ptr<TextWindow> dialog = opened->shared_from_this();
    DialogState& state = dlg_state(*dialog);
    state.result = state.callback(*dialog, DlgEvent::Init, 0);
    state.running = dialog->z_index != 0;
    dbg_current_event().consumed = true;

    win_send(*dialog, WIN_MSG_DRAW);
    while (state.running) {
        win_send(*dialog, WIN_MSG_CURSOR);
        InputEvent& event = dbg_unconsumed_event();
        if (event.is(kKeyEvents) || std::abs(scr_owner(event.row, event.column)) == dialog->z_index)
            win_send(*dialog, WIN_MSG_INPUT);
        else
            event.consumed = true;
    }
    return state.result;
}

void dlg_close(TextWindow& dialog)
{
    dlg_state(dialog).running = false;
    win_close(dialog);
}

void dlg_window_handler(TextWindow& dialog, WindowMessage message)
{
    switch (message) {
    case WIN_MSG_INPUT:
        return dlg_take_input(dialog);
    case WIN_MSG_DRAW:
        return draw(dialog);
    case WIN_MSG_DEACTIVATE:
    case WIN_MSG_ACTIVATE:
        return draw_frame(dialog, message == WIN_MSG_ACTIVATE);
    case WIN_MSG_CURSOR:
        return dlg_place_cursor(dialog);
    case WIN_MSG_RESIZE:
        return win_compute_interior(dialog);
    case WIN_MSG_UPDATE:
        return;
    default:
        return win_default_handler(dialog, message);
    }
}

std::string dlg_get_text(TextWindow& dialog, int id)
{
    const DlgControl* field = find_of_type(dialog, id, DlgType::Edit);
    return field != nullptr ? field->text : std::string();
}

void dlg_set_text(TextWindow& dialog, int id, std::string_view text)
{
    DlgControl* field = dlg_state(dialog).find(id);
    if (field == nullptr || (field->type != DlgType::Edit && field->type != DlgType::MultiLineEdit))
        return;
    field->text = text.substr(0, std::max(field->rect.height * field->rect.width - field->label_length(), 0));
    dlg_draw_control(dialog, *field);
}

void dlg_focus(TextWindow& dialog, int id)
{
    if (DlgControl* control = dlg_state(dialog).find(id); control != nullptr && control->has(kDlgFocusable)) {
        dlg_focus_control(dialog, *control);
        dbg_current_event().consumed = true;
    }
}

std::optional<EvalValue> dlg_get_value(TextWindow& dialog, int id)
{
    const DlgControl* field = find_of_type(dialog, id, DlgType::Edit);
    if (field == nullptr)
        return EvalValue{};
    const ExprTree tree = expr_parse(field->text);
    if (!tree || lex_token().code != TokenCode::EOL)
        return std::nullopt;
    const EvalResult result = eval_expression(*tree);
    return result ? std::optional(result.value) : std::nullopt;
}

bool dlg_is_checked(TextWindow& dialog, int id)
{
    const DlgControl* box = find_of_type(dialog, id, DlgType::CheckBox);
    return box != nullptr && box->has(kDlgChecked);
}

void dlg_set_check(TextWindow& dialog, int id, bool checked)
{
    if (DlgControl* box = find_of_type(dialog, id, DlgType::CheckBox)) {
        box->set(kDlgChecked, checked);
        dlg_draw_control(dialog, *box);
    }
}

int dlg_radio_value(TextWindow& dialog, int id)
{
    for (const DlgControl* button : radio_group(dialog, id)) {
        if (button->has(kDlgChecked))
            return button->id;
    }
    return 0;
}

void dlg_select_radio(TextWindow& dialog, int id)
{
    for (DlgControl* button : radio_group(dialog, id)) {
        button->set(kDlgChecked | kDlgTabStop, button->id == id);
        dlg_draw_control(dialog, *button);
    }
}

void dlg_disable(TextWindow& dialog, int first_id, int last_id)
{
    set_enabled(dialog, first_id, last_id, false);
    if (const DlgControl* focused = dlg_state(dialog).focused; focused != nullptr && focused->has(kDlgDisabled))
        dlg_tab(dialog, 1);
}

void dlg_enable(TextWindow& dialog, int first_id, int last_id)
{
    set_enabled(dialog, first_id, last_id, true);
    if (dlg_state(dialog).focused == nullptr)
        dlg_focus(dialog, first_id);
}

void dlg_error(TextWindow* dialog, int id, std::string_view message)
{
    if (dialog != nullptr)
        dlg_focus(*dialog, id);
    cmd_printf(ERROR_MSG, "\r%s", message);
}

} // namespace kaldran::debugger
