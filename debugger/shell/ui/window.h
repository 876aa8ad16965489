// A window's record: its place, its lines of fields, and the handler that gives it its behaviour.
#pragma once

#include "debugger/program/expr/expr.h"
#include "debugger/shell/ui/events.h"
#include "debugger/shell/ui/window_kinds.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kaldran::debugger {

struct TextWindow;

enum WindowMessage : std::uint16_t {
    WIN_MSG_INPUT = 0x0001,  // the current event is for this window
    WIN_MSG_RESIZE = 0x0002, // rebuild the rows
    WIN_MSG_DRAW = 0x0004,
    WIN_MSG_UPDATE = 0x0008, // what it shows may have changed
    WIN_MSG_CLOSE = 0x0020,
    WIN_MSG_SCROLL_BACK = 0x0040, // WIN_F_VIRTUAL: put the row before the first into the lines, or refuse
    WIN_MSG_SCROLL_FWD = 0x0080,  // likewise the row after the last
    WIN_MSG_DEACTIVATE = 0x0100,
    WIN_MSG_CURSOR = 0x0200, // place the text cursor
    WIN_MSG_ACTIVATE = 0x0400,
    WIN_MSG_CREATE = 0x0800, // must reach win_default_handler, which puts the window into the list
    WIN_MSG_MOVED = 0x1000,
    WIN_MSG_SAVE_LAYOUT = 0x2000, // copy the layout into the kind
    WIN_MSG_DESTROY = 0x4000,
};

using WinHandler = void (*)(TextWindow& window, WindowMessage message);

// Indexes into a window's lines and into that line's fields.
struct FieldPosition {
    int line = 0;
    int index = 0;

    bool operator==(const FieldPosition&) const = default;
};

// Runs for F9 on the field and for a click on it.
using FieldAction = void (*)(TextWindow& window, FieldPosition position, const InputEvent& event);

// How a field's value is prepared for editing, and which characters may be typed.
enum class EditClass : std::uint8_t { Text = 1, Hexadecimal = 2, Octal = 4, Binary = 8, None = 16, Character = 32 };

struct TextField {
    std::string label; // drawn directly before the value
    ScreenElement label_color = FIELD_LABEL;
    std::string value; // padded or cut to the width when it is drawn
    ScreenElement value_color = FIELD_TEXT;
    int value_width = 0;
    int start_column = 0; // both set by win_line_add_field
    int value_column = 0;

    // What ctype_refresh_field evaluates, how it prints the result, and the words that it found last.
    ExprTree subject;
    int format_code = 0;
    std::optional<std::array<std::uint32_t, 2>> last_value;

    EditClass edit_class = EditClass::None;
    FieldAction action = nullptr;
    std::int32_t number = 0; // for the kind's use

    int value_end() const { return value_column + value_width; }
};

struct TextLine {
    std::string label; // drawn at column 0
    ScreenElement label_color = FIELD_LABEL;
    std::vector<TextField> fields;
};

// A kind derives the state of its windows from this.
struct KindData {
    virtual ~KindData() = default;
};

// Shared, because a command that a handler runs may close the handler's own window.
struct TextWindow : std::enable_shared_from_this<TextWindow> {
    int number = 0;  // in order of creation, from 1
    int z_index = 0; // the slot in the window list: 1 is the active window, 0 a window that is not in the list
    WindowFlags flags = 0;
    std::string name;
    std::string title; // drawn after the name

    WindowRect rect;
    WindowRect interior;
    WindowLayout layout;
    WindowRect saved_rect; // before the zoom

    std::vector<TextLine> lines;
    int first_line = 0; // shown in the top row
    int current_line = 0;
    std::optional<int> current_field; // of the current line

    ExprTree content;
    std::unique_ptr<KindData> data;
    TextWindow* parent = nullptr; // children close with their parent
    WinHandler handler = nullptr;

    bool has(WindowFlags any) const { return (flags & any) != 0; }
    int line_count() const { return static_cast<int>(lines.size()); }
    TextField& field(FieldPosition position) { return lines[position.line].fields[position.index]; }

    template <typename Data>
    Data& data_as()
    {
        return static_cast<Data&>(*data);
    }
};

} // namespace kaldran::debugger
