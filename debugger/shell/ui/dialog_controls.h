// The state of an open dialog, shared by the files that build, draw and drive it.
#pragma once

#include "debugger/shell/ui/dialog.h"

#include <string>
#include <vector>

namespace kaldran::debugger {

// Its label has lost the '&'.
struct DlgControl : DlgControlTemplate {
    std::size_t hot_position = std::string::npos;
    std::string text; // of an edit field

    bool has(DlgState all) const { return (state & all) == all; }
    void set(DlgState bits, bool on) { state = static_cast<DlgState>(on ? state | bits : state & ~bits); }
    int label_length() const { return static_cast<int>(label.size()); }

    // Between the brackets of a single-line edit field.
    int text_column() const { return rect.column + label_length() + 1; }
    int text_width() const { return rect.width - label_length() - 2; }
};

struct DialogState : KindData {
    std::vector<DlgControl> controls;
    DlgControl* focused = nullptr;
    DlgCallback callback;
    int result = 0;
    bool running = false;

    // Null for an unknown id.
    DlgControl* find(int id);

    // The controls form a ring; the step is 1 or -1.
    DlgControl& neighbour(const DlgControl& control, int step);

    // The same, but the last control of a group is followed by its first.
    DlgControl& group_neighbour(DlgControl& control, int step);
};

inline DialogState& dlg_state(TextWindow& dialog)
{
    return dialog.data_as<DialogState>();
}

// Draws nothing until the dialog runs.
void dlg_draw_control(TextWindow& dialog, const DlgControl& control);
void dlg_place_cursor(TextWindow& dialog);

void dlg_focus_control(TextWindow& dialog, DlgControl& control);

// Moves the focus to the next (1) or previous (-1) tab stop.
void dlg_tab(TextWindow& dialog, int step);

// Acts on the current event.
void dlg_take_input(TextWindow& dialog);

} // namespace kaldran::debugger
