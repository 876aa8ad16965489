// The popup in which the user picks one line of a list.
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_drag.h"
#include "debugger/shell/ui/window_manager.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

constexpr int kMaxPopupHeight = 12;
constexpr int kColumnsBesideText = 10;
constexpr WindowFlags kPopupStyle = WIN_F_FRAMED | WIN_F_CHARS | WIN_F_KEYS | WIN_F_CLOSABLE | kDisplayModes;

struct Choice : KindData {
    std::span<const std::string> rows;
    std::optional<std::size_t> chosen;
};

void choose(TextWindow& popup, FieldPosition position, const InputEvent& /*event*/)
{
    popup.data_as<Choice>().chosen = position.line;
    win_close(popup);
}

void build_rows(TextWindow& popup)
{
    const std::span<const std::string> rows = popup.data_as<Choice>().rows;
    win_alloc_lines(popup, static_cast<int>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const std::string number = pc_format("%2d:", row + 1);
        const int width = static_cast<int>(number.size());
        win_line_add_field(popup.lines[row],
                           {.value = number, .value_color = FIELD_LABEL, .value_width = width, .action = choose});
        win_line_add_field(
            popup.lines[row],
            {.value = rows[row], .value_width = std::max(popup.interior.width - width - 1, 0), .action = choose});
    }
    win_keep_cursor(popup);
}

// The popup opens in the middle of a command, so the keys that run another or leave the window do nothing.
void take_input(TextWindow& popup)
{
    InputEvent& event = dbg_current_event();
    event.consumed = true;
    const Key key = event.is(kKeyEvents) ? event.key : 0;
    if (key == kKeyEnter)
        choose(popup, {popup.current_line, 0}, event);
    else if (key == kKeyEscape)
        win_close(popup);
    else if (key != function_key(2) && key != function_key(3) && key != function_key(6))
        win_default_handler(popup, WIN_MSG_INPUT);
}

void popup_handler(TextWindow& popup, WindowMessage message)
{
    if (message == WIN_MSG_INPUT)
        take_input(popup);
    else
        win_rows_handler(popup, message, build_rows);
}

void route_event(TextWindow& popup)
{
    InputEvent& event = dbg_unconsumed_event();
    const int owner = scr_owner(event.row, event.column);
    if (event.is(kKeyEvents) || owner == popup.z_index)
        win_send(popup, WIN_MSG_INPUT);
    else if (event.is(kPressEvents) && owner == -popup.z_index)
        win_mouse_frame(popup.z_index);
    else
        event.consumed = true;
}

} // namespace

std::optional<std::size_t> dlg_choose(std::string_view title, std::span<const std::string> rows)
{
    if (rows.empty())
        return std::nullopt;
    const auto longest = static_cast<int>(std::ranges::max(rows, {}, &std::string::size).size());
    const WindowRect rect = {-1, -1, std::min(static_cast<int>(rows.size()) + 2, kMaxPopupHeight),
                             longest + kColumnsBesideText};
    auto choice = std::make_unique<Choice>();
    choice->rows = rows;
    TextWindow* const opened = win_open(
        win_dialog_kind(rect),
        {.handler = popup_handler, .title = std::string(title), .data = std::move(choice), .flags = kPopupStyle});
    if (opened == nullptr)
        return std::nullopt;

    const std::shared_ptr<TextWindow> popup = opened->shared_from_this();
    dbg_current_event().consumed = true;
    while (popup->z_index != 0) {
        win_send(*popup, WIN_MSG_CURSOR);
        route_event(*popup);
    }
    return popup->data_as<Choice>().chosen;
}

} // namespace kaldran::debugger
