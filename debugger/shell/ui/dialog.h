// Modal dialogs: a window of controls that holds the input until its callback closes it.
#pragma once

#include "debugger/program/expr/evaluator.h"
#include "debugger/shell/ui/window.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kaldran::debugger {

enum class DlgType : std::uint8_t { RadioButton, CheckBox, PushButton, Edit, MultiLineEdit, GroupBox };

using DlgState = std::uint8_t;
constexpr DlgState kDlgTabStop = 0x01;
constexpr DlgState kDlgGroupStart = 0x02; // the arrow keys move from one group start up to the next
constexpr DlgState kDlgFocusable = 0x04;
constexpr DlgState kDlgNeverFocused = 0x08;
constexpr DlgState kDlgChecked = 0x10; // of a push button: the default, which Enter presses
constexpr DlgState kDlgDisabled = 0x20;
constexpr DlgState kDlgPressed = 0x40;

constexpr int kDlgOk = 1;
constexpr int kDlgCancel = 2; // also what Esc and F4 activate

struct DlgControlTemplate {
    int id = 0;
    DlgType type = DlgType::PushButton;
    DlgState state = 0;
    std::string label; // '&' marks the hot letter
    WindowRect rect;   // in the dialog's interior
};

enum class DlgEvent { Init, Activated };

// Its result becomes the dialog's. It ends the dialog by calling dlg_close.
using DlgCallback = std::function<int(TextWindow& dialog, DlgEvent event, int id)>;

// A negative row or column centres it. Returns 0 when no window could be opened.
int dlg_run(std::string_view title, WindowRect rect, std::span<const DlgControlTemplate> controls,
            DlgCallback callback);
void dlg_close(TextWindow& dialog);
void dlg_window_handler(TextWindow& dialog, WindowMessage message);

// Empty for anything but a single-line edit field.
std::string dlg_get_text(TextWindow& dialog, int id);

// Cut to the field's room.
void dlg_set_text(TextWindow& dialog, int id, std::string_view text);
void dlg_focus(TextWindow& dialog, int id);

// The value of the expression in an edit field; nothing when it does not parse to its end or cannot be evaluated.
std::optional<EvalValue> dlg_get_value(TextWindow& dialog, int id);

bool dlg_is_checked(TextWindow& dialog, int id);
void dlg_set_check(TextWindow& dialog, int id, bool checked);

// The id of the checked radio button in this one's group, or 0.
int dlg_radio_value(TextWindow& dialog, int id);
void dlg_select_radio(TextWindow& dialog, int id);

void dlg_disable(TextWindow& dialog, int first_id, int last_id);
void dlg_enable(TextWindow& dialog, int first_id, int last_id);

// Prints the message as an error and, given a dialog, moves its focus to the control.
void dlg_error(TextWindow* dialog, int id, std::string_view message);

} // namespace kaldran::debugger
