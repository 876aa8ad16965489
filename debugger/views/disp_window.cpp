/*
 * Shows the parts of a value in memory, one a row, in a window of its own. view_disp_open finds
 * the address of an expression and picks a handler for structures, arrays or pointers. On the
 * create message that handler fills in the DispView, above all make_row and row_count, and then
 * the shared code fits the window and builds its rows, so this order must be kept. Selecting a row
 * forms a longer expression from the window's own one and opens a child window for it, or edits
 * the value if no window suits.
 */
#include "debugger/views/disp_window.h"

#include "debugger/program/expr/evaluator.h"
#include "debugger/program/expr/expr_text.h"
#include "debugger/program/expr/type_size.h"
#include "debugger/program/expr/value_field.h"
#include "debugger/program/symbols/modules.h"
#include "debugger/shell/console/keys.h"
#include "debugger/shell/ui/field_editor.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

constexpr std::size_t kMaxTitleLength = 250;
constexpr int kMaxMemberLabelWidth = 18;
constexpr int kWidthBesideLabel = 18; // the value, a blank and the frame
constexpr int kElementWindowWidth = 25;
constexpr int kFrameRows = 2;

// Rows are numbered from 0, and the field of a row keeps its number.
struct DispView : KindData {
    // Stays null until the handler has seen WIN_MSG_CREATE. Each line is made through it, so no
    // row can be built before that.
    TextField (*make_row)(TextWindow& window, int row) = nullptr;
    EvalValue value; // where the content was when the window opened
    FormatLetter letter = kNoFormat;
    std::optional<int> row_count; // a pointer's rows have no end either way
    int top_row = 0;
    int widest = kElementWindowWidth; // that the window opens
    int label_width = 0;              // of members
    std::uint32_t element = 0;        // that is shown of an array of structures

    // Without a row count each number is a row, negative ones included, so a pointer window
    // scrolls freely both ways.
    bool has_row(int row) const { return !row_count || (row >= 0 && row < *row_count); }
};

DispView& view_of(TextWindow& window)
{
    return window.data_as<DispView>();
}

Dimensions view_disp_dims(const EvalValue& value)
{
    return ctype_dimensions(value.symbol, value.type);
}

std::string title_of(const ExprNode& expression)
{
    return expr_to_text(expression).substr(0, kMaxTitleLength);
}

// ---- Expressions for the rows ----

// Of anything but an array, a copy.
ExprTree view_disp_index_expr(const ExprNode& array, std::uint32_t element)
{
    // Works on a copy because the window keeps its own tree. Each dimension adds one index around
    // the tree so far: element 7 of a[2][5] becomes a[1][2].
    ExprTree expression = expr_copy_tree(array);
    for (const std::uint32_t index : ctype_indexes(view_disp_dims(array), element))
        expression = expr_make_index(std::move(expression), expr_constant_node(index));
    return expression;
}

ExprTree view_disp_member_drill(TextWindow& window, int row)
{
    const DispView& view = view_of(window);
    // The shown element is indexed first, so that after leafing to element 3 of an array the child
    // window belongs to a member of that element and not of element 0.
    return expr_make_member(TokenCode::PERIOD, view_disp_index_expr(*window.content, view.element),
                            sym_members(*view.value.tag)[row]);
}

ExprTree view_disp_array_drill(TextWindow& window, int row)
{
    return view_disp_index_expr(*window.content, row);
}

// An index is made unsigned, so a negative one needs its own minus sign to be readable in a title.
ExprTree view_disp_ptr_drill(TextWindow& window, int row)
{
    ExprTree index = row < 0 ? expr_make_node(TokenCode::UMINUS, expr_constant_node(-row)) : expr_constant_node(row);
    // The content of a pointer window is a dereference, which handler_for has checked, and its
    // left operand is the pointer. Row 2 of *p therefore becomes p[2] and not (*p)[2].
    return expr_make_index(expr_copy_tree(*window.content->left), std::move(index));
}

// ---- Rows ----

using RowExpression = ExprTree (*)(TextWindow& window, int row);

// A pointer is followed by dereferencing it, unless its target is an array; structures and arrays
// open as they are. False, also when the window could not be opened, tells the caller to edit the
// field instead.
bool drill_down(TextWindow& window, const TextField& field, RowExpression expression_of)
{
    const CTypeWord type = field.subject->type;
    if (type.is_pointer() && !type.target().is_array())
        return view_disp_open(&window, expr_make_node(TokenCode::UMULT, expression_of(window, field.number)));
    return (type.is_array() || type.is_struct_or_union()) &&
           view_disp_open(&window, expression_of(window, field.number));
}

// A field action receives no row expression, so each kind of window gets its own instance with the
// function built in.
template <RowExpression ExpressionOf>
void select_row(TextWindow& window, FieldPosition position, const InputEvent& /*event*/)
{
    win_set_current(window, position);
    if (!drill_down(window, window.field(position), ExpressionOf))
        win_edit_field(window, position);
}

constexpr FieldAction view_disp_member_select_cb = select_row<view_disp_member_drill>;
constexpr FieldAction view_disp_array_select_cb = select_row<view_disp_array_drill>;
constexpr FieldAction view_disp_ptr_select_cb = select_row<view_disp_ptr_drill>;

TextField view_disp_member_row(TextWindow& window, int row)
{
    const DispView& view = view_of(window);
    const VariableSym& member = sym_members(*view.value.tag)[row];
    // Pads the name to one less than the width, adds a blank and cuts the result. At width 18,
    // "count" gets 13 blanks, while a name of 20 letters is cut to 18 and keeps no blank.
    return {.label = pc_format("%-*s ", view.label_width - 1, member.name).substr(0, view.label_width),
            .subject = expr_alloc_node(expr_member_place(ctype_element_place(view.value, view.element), member)),
            .action = view_disp_member_select_cb};
}

TextField view_disp_array_row(TextWindow& window, int row)
{
    const EvalValue& array = view_of(window).value;
    return {.label = ctype_index_text(view_disp_dims(array), row) + " ",
            .subject = expr_alloc_node(ctype_element_place(array, row)),
            .action = view_disp_array_select_cb};
}

TextField view_disp_ptr_row(TextWindow& window, int row)
{
    return {.label = pc_format("[%ld] ", row),
            .subject = expr_alloc_node(ctype_element_place(view_of(window).value, row)),
            .action = view_disp_ptr_select_cb};
}

TextLine make_line(TextWindow& window, int row)
{
    const DispView& view = view_of(window);
    TextField field = view.make_row(window, row);
    // This is the row's number in the value, not its line on the screen. Drilling down reads it,
    // so it stays right when scrolling moves the line.
    field.number = row;
    ctype_init_field(field, field.subject->type, view.letter);
    TextLine line;
    win_line_add_field(line, std::move(field));
    return line;
}

void build_rows(TextWindow& window)
{
    const DispView& view = view_of(window);
    win_compute_interior(window);
    window.lines.clear();
    window.first_line = 0;
    // Makes just the rows that fit, from top_row on, and at least one line even if the interior
    // has no height. It stops early where the value has no more rows.
    for (int row = view.top_row; window.line_count() < std::max(window.interior.height, 1) && view.has_row(row); ++row)
        window.lines.push_back(make_line(window, row));
    win_keep_cursor(window);
}

// ---- Messages ----

void fit_to_rows(TextWindow& window)
{
    // Only shrinks the window. With 3 rows and an interior of 10 lines the height becomes 5, frame
    // included; a pointer window has no row count and keeps its height.
    const DispView& view = view_of(window);
    WindowRect fitted = window.rect;
    fitted.width = std::min(fitted.width, view.widest);
    if (view.row_count && *view.row_count < window.interior.height)
        fitted.height = *view.row_count + kFrameRows;
    if (fitted == window.rect)
        return;
    // Both layouts take the new rectangle along with the window itself, so none of the three keeps
    // the larger size.
    window.rect = window.layout.mixed_rect = window.layout.c_rect = fitted;
    win_compute_interior(window);
    scr_build_owner_map();
}

void scroll_back(TextWindow& window)
{
    DispView& view = view_of(window);
    if (!view.has_row(view.top_row - 1)) {
        window.flags |= WIN_F_NO_ROW_BEFORE;
        return;
    }
    // Has to be asked before the insertion. A full window drops its last line for the new one,
    // while one with room to spare grows by a line.
    const bool was_full = window.line_count() >= window.interior.height;
    window.lines.insert(window.lines.begin(), make_line(window, --view.top_row));
    if (was_full)
        window.lines.pop_back();
}

void scroll_forward(TextWindow& window)
{
    DispView& view = view_of(window);
    // The first row below the window, worked out before top_row moves. One line is added and one
    // removed, so the number of lines stays the same.
    const int row = view.top_row + window.line_count();
    if (!view.has_row(row)) {
        window.flags |= WIN_F_NO_ROW_AFTER;
        return;
    }
    ++view.top_row;
    window.lines.push_back(make_line(window, row));
    window.lines.erase(window.lines.begin());
}

// What the three kinds of window have in common.
void handle_rows(TextWindow& window, WindowMessage message)
{
    switch (message) {
    case WIN_MSG_CREATE:
        // The default handling comes first, as fitting compares the row count with the interior
        // height. The rows come last, because fitting may change how many are needed.
        win_default_handler(window, message);
        fit_to_rows(window);
        return build_rows(window);
    case WIN_MSG_RESIZE:
        return build_rows(window);
    case WIN_MSG_SCROLL_BACK:
        return scroll_back(window);
    case WIN_MSG_SCROLL_FWD:
        return scroll_forward(window);
    case WIN_MSG_SAVE_LAYOUT:
        // Windows opened from another window are left out of the saved layout.
        if (!window.parent)
            win_default_handler(window, message);
        return;
    default:
        return win_default_handler(window, message);
    }
}

// Ctrl+PgDn and Ctrl+PgUp leaf through an array of structures.
bool turn_to_element(TextWindow& window, InputEvent& event)
{
    DispView& view = view_of(window);
    const bool next =
        event.key == kKeyCtrlPageDown && view.element + 1 < ctype_element_count(view_disp_dims(view.value));
    const bool previous = event.key == kKeyCtrlPageUp && view.element > 0;
    // At either end of the array the key is not consumed and goes on to the ordinary handling,
    // like other input.
    if (!event.is(EV_KEY) || (!next && !previous))
        return false;
    event.consumed = true;
    view.element = next ? view.element + 1 : view.element - 1;
    // The first element goes by the plain expression, as when the window opened; the others show
    // their index in the title.
    window.title =
        view.element == 0 ? title_of(*window.content) : title_of(*view_disp_index_expr(*window.content, view.element));
    // top_row is left alone, so the same members stay in view from one element to the next. The
    // rows find their new places through view.element.
    build_rows(window);
    win_send(window, WIN_MSG_DRAW);
    return true;
}

void set_up_members(DispView& view)
{
    // The label column fits the longest name and a blank, up to the limit. With a longest name of
    // 9 letters it is 10 wide and the window at most 28; at the limit of 18 the window is at most
    // 36.
    const std::vector<VariableSym>& members = sym_members(*view.value.tag);
    for (const VariableSym& member : members)
        view.label_width = std::max(view.label_width, static_cast<int>(member.name.size()) + 1);
    view.label_width = std::min(view.label_width, kMaxMemberLabelWidth);
    view.widest = view.label_width + kWidthBesideLabel;
    view.row_count = static_cast<int>(members.size());
    // The format letter applies to elements of an array, so members are shown without it.
    view.letter = kNoFormat;
    view.make_row = view_disp_member_row;
}

void view_disp_struct_handler(TextWindow& window, WindowMessage message)
{
    // Must come before handle_rows, which uses the row count and the widest size on the same
    // message.
    if (message == WIN_MSG_CREATE)
        set_up_members(view_of(window));
    if (message != WIN_MSG_INPUT || !turn_to_element(window, dbg_current_event()))
        handle_rows(window, message);
}

void view_disp_array_handler(TextWindow& window, WindowMessage message)
{
    if (DispView& view = view_of(window); message == WIN_MSG_CREATE) {
        // Counts the elements of all dimensions together: an array of 3 by 4 has 12 rows.
        view.row_count = static_cast<int>(ctype_element_count(view_disp_dims(view.value)));
        view.make_row = view_disp_array_row;
    }
    handle_rows(window, message);
}

void view_disp_ptr_handler(TextWindow& window, WindowMessage message)
{
    if (message == WIN_MSG_CREATE)
        view_of(window).make_row = view_disp_ptr_row;
    handle_rows(window, message);
}

// Null when no kind of window suits the value.
WinHandler handler_for(const EvalValue& value)
{
    // Arrays of structures come here too and show one element at a time. This test therefore has
    // to precede the one for arrays. Without known members there is nothing to show.
    if (value.type.without_arrays().is_struct_or_union())
        return value.tag && !sym_members(*value.tag).empty() ? view_disp_struct_handler : nullptr;
    if (value.type.is_array())
        return view_disp_array_handler;
    // What is left has to be a dereference whose first element can be read. A plain number is
    // refused, and so is a pointer to unreadable memory.
    const bool readable =
        value.op == TokenCode::UMULT && eval_expression(*expr_alloc_node(ctype_element_place(value, 0)));
    return readable ? view_disp_ptr_handler : nullptr;
}

} // namespace

bool view_disp_open(TextWindow* parent, ExprTree expression, FormatLetter letter)
{
    // Address mode asks where the value lies. The check below it turns down what is not in memory,
    // since rows need an address to count from.
    const EvalResult place = expression ? eval_expression(*expression, EvalMode::Address) : EvalStatus::InvalidArgument;
    if (!place || place.value.op != TokenCode::MEMDATA)
        return false;
    auto view = std::make_unique<DispView>();
    // Copies just the value part of the node, with its type and operator, and then puts the
    // address in place of the value. handler_for needs the expression's own operator to recognise
    // a dereference.
    view->value = static_cast<const EvalValue&>(*expression);
    view->value.value = place.value.value;
    view->letter = letter;
    const WinHandler handler = handler_for(view->value);
    if (!handler)
        return false;

    WindowKind& kind = *win_kind_by_name("DISP: ");
    if (parent) {
        kind.layout.mixed_rect = parent->layout.mixed_rect;
        kind.layout.c_rect = parent->layout.c_rect;
    }
    // The title is made here because the next line moves the expression away.
    WindowOpening opening{.handler = handler, .title = title_of(*expression), .parent = parent};
    opening.content = std::move(expression);
    opening.data = std::move(view);
    return win_open(kind, std::move(opening)) != nullptr;
}

} // namespace kaldran::debugger
