/*
 * Shows target memory as rows of editable cells counted from one top address. Each window's
 * MemoryView holds the requested display, from which build_rows derives the format and, with the
 * window's width, the number of cells in a row. Cell addresses follow from these, so scroll only
 * moves the top address and builds one row. view_mem_show reuses a window of the same name before
 * it opens another.
 */
#include "debugger/views/memory_window.h"

#include "debugger/program/expr/value_field.h"
#include "debugger/shell/console/console.h"
#include "debugger/shell/ui/field_editor.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/window_manager.h"
#include "debugger/target/control/memory.h"
#include "debugger/views/addresses.h"
#include "platform/text.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

constexpr std::string_view kName = "MEMORY";

struct MemoryView : KindData {
    MemoryDisplay display; // its address is that of the top row
    FormatCode format = kFormatCellHexWord;
    int cells_per_row = 1;

    int words_per_cell() const
    {
        // Rounds up: one bit more than kScalarBits takes two words. A size of 0 still takes one,
        // so neighbouring cells keep distinct addresses.
        return static_cast<int>(std::max((display.size_in_bits + kScalarBits - 1) / kScalarBits, 1U));
    }
    WordAddress cell_address(int row, int cell) const
    {
        // The row may be negative, as when scroll moves up. With 4 cells of 2 words, row -1 begins
        // 8 words before the top.
        return view_address_plus(display.address, (row * cells_per_row + cell) * words_per_cell());
    }
    // The words of every cell, read at once.
    TgtReadAhead read_ahead(const TextWindow& window) const
    {
        const int cells = window.line_count() * cells_per_row;
        return {display.address, static_cast<std::uint32_t>(cells * words_per_cell()),
                static_cast<std::uint16_t>(display.page)};
    }
};

void view_mem_add_cell(TextLine& line, const MemoryView& view, WordAddress address)
{
    const MemoryDisplay& display = view.display;
    ctype_refresh_field(win_line_add_field(
        line, {.value_width = fmt_width(view.format),
               .subject = expr_memory_node(address, display.type, display.size_in_bits, display.page),
               .format_code = view.format,
               .edit_class = fmt_edit_class(view.format),
               .action = win_edit_action}));
}

void build_row(TextWindow& window, int row)
{
    const MemoryView& view = window.data_as<MemoryView>();
    TextLine& line = window.lines[row] = {view_address_label(view.cell_address(row, 0), view.display.page)};
    for (int cell = 0; cell < view.cells_per_row; ++cell)
        view_mem_add_cell(line, view, view.cell_address(row, cell));
}

void build_rows(TextWindow& window)
{
    MemoryView& view = window.data_as<MemoryView>();
    const MemoryDisplay& display = view.display;
    // The column is copied out first, because build_row replaces the fields that this pointer may
    // refer to.
    const TextField* current = win_current_field(window);
    const int cursor_column = current != nullptr ? current->value_column : 0;

    // Every cell has a blank before it; the first one's is the label's.
    win_alloc_lines(window);
    const int label_width = static_cast<int>(view_address_label(display.address, display.page).size()) - 1;
    view.format = fmt_memory_code(display.type, display.size_in_bits, display.format_letter);
    // With a label width of 8, an interior of 80 and values 8 wide, (80 - 8) / 9 gives 8 cells. A
    // window too narrow for one cell still gets one.
    view.cells_per_row = std::max((window.interior.width - label_width) / (fmt_width(view.format) + 1), 1);
    const TgtReadAhead ahead = view.read_ahead(window);
    for (int row = 0; row < window.line_count(); ++row)
        build_row(window, row);
    win_keep_cursor(window);
    win_pick_field(window, cursor_column, 1);
}

void scroll(TextWindow& window, Direction direction)
{
    MemoryView& view = window.data_as<MemoryView>();
    // The top moves first, since build_row works out the recycled row's address from it.
    view.display.address = view.cell_address(direction == Direction::Up ? -1 : 1, 0);
    build_row(window, win_recycle_line(window, direction));
}

TextWindow* open_window(std::string name, const MemoryDisplay& display, WindowFlags flags)
{
    auto view = std::make_unique<MemoryView>();
    view->display = display;
    return win_open(*win_kind_by_name(kName),
                    {.handler = view_mem_handler, .name = std::move(name), .data = std::move(view), .flags = flags});
}

} // namespace

void view_mem_open()
{
    open_window({}, {}, WIN_F_OFF);
}

void view_mem_handler(TextWindow& window, WindowMessage message)
{
    if (message != WIN_MSG_UPDATE) {
        win_rows_handler(window, message, build_rows, scroll);
    } else if (!con_shows_nothing()) {
        // Held until win_rows_handler returns, so that it covers the cells refreshed there.
        const TgtReadAhead ahead = window.data_as<MemoryView>().read_ahead(window);
        win_rows_handler(window, message, build_rows, scroll);
    }
}

void view_mem_show(std::string_view name, const MemoryDisplay& display)
{
    const std::string full_name = name.empty() ? std::string(kName) : pc_format("%s %s", kName, to_upper(name));
    if (TextWindow* window = win_find_by_name(full_name)) {
        window->data_as<MemoryView>().display = display;
        // The new display may change the format and the cells in a row, so the layout is redone
        // before drawing.
        win_send(*window, WIN_MSG_RESIZE);
        win_send(*window, WIN_MSG_DRAW);
        return;
    }
    // A reference: the staggered layout, or the saved one that overrides it, is stored in the kind
    // itself before the window opens.
    WindowLayout& layout = win_kind_by_name(kName)->layout;
    win_stagger_layout(layout);
    if (const NamedWindowLayout* saved = win_find_named_layout(full_name))
        layout = saved->layout;
    open_window(full_name, display, 0);
}

} // namespace kaldran::debugger
