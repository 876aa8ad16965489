/*
 * Shows target memory as instructions, one word a row, and keeps the PC in sight. The window
 * stores little more than the address of its top row, and each row's address is worked out from
 * that, so scrolling and jumping change the address before they make rows. An update first moves
 * the window if the PC has left it. It then reads the rows again if memory, registers or the stack
 * changed, and otherwise renews their markers and colours. A row whose last read failed is read
 * again in either case.
 */
#include "debugger/views/disassembly_window.h"

#include "debugger/program/expr/evaluator.h"
#include "debugger/shell/console/console.h"
#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/ui/text_window.h"
#include "debugger/shell/ui/updates.h"
#include "debugger/shell/ui/window_manager.h"
#include "debugger/target/control/breakpoints.h"
#include "debugger/target/control/host_target.h"
#include "debugger/target/control/memory.h"
#include "debugger/target/control/registers.h"
#include "debugger/views/addresses.h"
#include "debugger/views/code_rows.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

constexpr std::string_view kName = "DISASSEMBLY";
constexpr int kWordDigits = 8;

// The two fields of a row. The second keeps the instruction word as its last value while its text is valid.
constexpr int kAddressField = 0;
constexpr int kInstructionField = 1;

struct Disassembly : KindData {
    WordAddress first; // of the top row
    std::int16_t page = 0;
};

// Rows just outside the window are valid arguments: -1 gives the word above the top row, and the
// line count gives the word below the last one. Scrolling and following the PC rely on both.
WordAddress row_address(TextWindow& window, int row)
{
    return view_address_plus(window.data_as<Disassembly>().first, row);
}

// The words of the rows from the top, read at once.
TgtReadAhead read_ahead(TextWindow& window, int rows)
{
    const Disassembly& shown = window.data_as<Disassembly>();
    return {shown.first, static_cast<std::uint32_t>(rows), static_cast<std::uint16_t>(shown.page)};
}

// Takes the mnemonic and the operands from a row's text.
std::string without_label(std::string_view text)
{
    // Cuts at the first blank or colon, then skips the run of them: "LOOP: NOP" gives "NOP", and
    // so does "  NOP". Text that starts with the mnemonic itself would lose it. The clamps to
    // size() matter because substr throws when it is given npos.
    std::size_t start = std::min(text.find_first_of(" :"), text.size());
    start = std::min(text.find_first_not_of(" :", start), text.size());
    return std::string(text.substr(start));
}

// The line lacks PATCH's second argument, so the dialog asks for it and offers the instruction that is there now.
void view_dasm_patch_dialog(CommandDef& patch, WordAddress address, const TextField& instruction)
{
    patch.args[1].text = instruction.last_value ? without_label(instruction.value) : std::string();
    cmd_execute(pc_format("PATCH 0x%lx", address));
}

// With profiler hooks present, both buttons mark or unmark profile areas and no breakpoint is
// touched. Without them the right button patches, but it toggles a breakpoint like the left one if
// there is no PATCH command.
void view_dasm_click(TextWindow& window, FieldPosition position, const InputEvent& event)
{
    const WordAddress address = row_address(window, position.line);
    const bool right_button = event.is(EV_RIGHT_UP);
    CommandDef* const patch = cmd_lookup("PATCH");
    if (const ProfilerRowHooks* profiler = view_profiler_hooks()) {
        if (right_button ? profiler->dasm_unmark(address) : profiler->dasm_mark(address))
            dbg_raise_updates(WIN_F_BREAKPOINTS);
    } else if (right_button && patch != nullptr) {
        view_dasm_patch_dialog(*patch, address, window.field({position.line, kInstructionField}));
    } else if (bp_find(address)) {
        bp_clear(address);
    } else {
        bp_set(address, BP_TYPE_USER);
    }
}

void view_dasm_new_row(TextWindow& window, int row)
{
    // Assigning an empty line drops the old fields and with them last_value, so the row counts as
    // unread until view_dasm_fill_row succeeds.
    TextLine& line = window.lines[row] = {};
    win_line_add_field(line, {.label = view_address_label(row_address(window, row), window.data_as<Disassembly>().page),
                              .label_color = ASM_LABEL,
                              .value_width = kWordDigits,
                              .action = view_dasm_click});
    TextField& instruction = win_line_add_field(line, {.label = std::string(kMarkerWidth, ' '),
                                                       .label_color = BLANKS,
                                                       .value = "Unknown",
                                                       .action = view_dasm_click});
    // The value column is known once the field has been added, so the width is set afterwards. In
    // a narrow window it stops at 0 instead of going negative.
    instruction.value_width = std::max(window.interior.width - instruction.value_column, 0);
}

// Profiler marks replace breakpoint marks while hooks are present. The range passed is half open
// and covers the one word of the row.
std::optional<RowMarker> marker_at(WordAddress address)
{
    if (const ProfilerRowHooks* profiler = view_profiler_hooks())
        return profiler->row_marker(CodeLevel::Assembly, address, address + 1);
    return view_breakpoint_marker(bp_find(address).has_value());
}

// True when anything has changed. While the target runs free, the PC that was last read means nothing.
bool view_dasm_row_marker(TextWindow& window, int row)
{
    const WordAddress address = row_address(window, row);
    const HostTargetState& host = tgt_host();
    const bool known = (host.last_stop & TGT_ST_FREE) == 0 || tgt_real_time_mode();
    const bool current = known && scope_source_file() != nullptr && scope_current().holds(address);

    TextField& word = window.field({row, kAddressField});
    // Both colours of the field change together, so comparing the value colour with its former one
    // is enough to notice a change.
    const ScreenElement former_color = std::exchange(word.value_color, current ? ASM_CDATA : ASM_DATA);
    word.label_color = current ? ASM_CLABEL : ASM_LABEL;
    return view_mark_row(window.field({row, kInstructionField}), known ? marker_at(address) : std::nullopt,
                         known && !host.running && reg_is_pc(address)) ||
           word.value_color != former_color;
}

// Reads the row's word; true when the row has to be drawn. Its text can change with DP and the symbols too.
bool view_dasm_fill_row(TextWindow& window, int row, const LoadedProgram& program)
{
    const WordAddress address = row_address(window, row);
    const EvalResult read = eval_expression(
        expr_memory_leaf(address, BasicType::UnsignedLong, kScalarBits, window.data_as<Disassembly>().page));
    TextField& word = window.field({row, kAddressField});
    TextField& instruction = window.field({row, kInstructionField});
    if (!read) {
        // Without a last value the row is retried at the next update, and the patch dialog offers
        // no text. For errors other than an invalid address the earlier text stays and just takes
        // the error colour.
        instruction.last_value.reset();
        word.value_color = instruction.value_color = FIELD_ERROR;
        if (read.status == EvalStatus::InvalidAddress)
            instruction.value = "Invalid address";
        return true;
    }

    const decltype(instruction.last_value) value = {{read.value.value, 0}};
    std::string text = dasm_format_insn(read.value.value, address, program);
    const bool changed = instruction.last_value != value || instruction.value != text;
    instruction.last_value = value;
    instruction.value = std::move(text);
    word.value = pc_format("%08lx", read.value.value);
    // The marker call stands on the left because || would skip it when the word or text has
    // changed, and the row would keep an old marker.
    return view_dasm_row_marker(window, row) || changed;
}

void build_rows(TextWindow& window)
{
    win_alloc_lines(window);
    // One LoadedProgram and one read-ahead serve all rows of the loop. Each row gets its fields
    // before it is filled, since filling writes into them.
    const LoadedProgram program;
    const TgtReadAhead ahead = read_ahead(window, window.line_count());
    for (int row = 0; row < window.line_count(); ++row) {
        view_dasm_new_row(window, row);
        view_dasm_fill_row(window, row, program);
    }
    window.current_field = kAddressField;
    win_keep_cursor(window);
}

void scroll(TextWindow& window, Direction direction)
{
    // The top address moves first because the recycled row takes its address from it. The other
    // rows keep their text: their index and the top address shift by one in opposite ways.
    window.data_as<Disassembly>().first = row_address(window, direction == Direction::Up ? -1 : 1);
    const int row = win_recycle_line(window, direction);
    view_dasm_new_row(window, row);
    view_dasm_fill_row(window, row, LoadedProgram());
}

void refresh_rows(TextWindow& window)
{
    const bool reread = win_update_concerns(WIN_F_MEMORY | WIN_F_REGISTERS | WIN_F_STACK);
    const LoadedProgram program;
    // With nothing to reread the read-ahead covers 0 words. Rows without a valid word are then
    // read one by one.
    const TgtReadAhead ahead = read_ahead(window, reread ? window.line_count() : 0);
    for (int row = 0; row < window.line_count(); ++row) {
        const bool valid = window.field({row, kInstructionField}).last_value.has_value();
        if (reread || !valid ? view_dasm_fill_row(window, row, program) : view_dasm_row_marker(window, row))
            win_draw_line(window, row);
    }
}

void view_dasm_update(TextWindow& window)
{
    const WordAddress pc = view_address_plus(tgt_host().pc, 0);
    const int rows = window.line_count();
    // The masked difference is unsigned, so one comparison tests both ends. With 20 rows from
    // 0x100, a PC of 0x105 gives 5 and is in view, while 0xFF wraps to a huge number and is not.
    const bool in_view = ((pc - row_address(window, 0)) & kAddressMask) < static_cast<std::uint32_t>(rows);
    if (view_follows_pc() && !in_view) {
        if (pc == row_address(window, -1)) {
            win_scroll_virtual(window, Direction::Up);
        } else if (pc == row_address(window, rows)) {
            win_scroll_virtual(window, Direction::Down);
        } else {
            // The instruction before the PC is shown too, where there is one and room for it.
            view_dasm_show(pc.value > 0 && rows > 1 ? pc - 1 : pc);
            // view_dasm_show has already rebuilt and drawn the rows of a visible window, and has
            // set the page back to 0. The two scrolling cases go on to the refresh, because the
            // other rows still carry the old PC marker.
            return;
        }
    }
    refresh_rows(window);
}

} // namespace

void view_dasm_open()
{
    win_open(*win_kind_by_name(kName),
             {.handler = view_dasm_handler, .data = std::make_unique<Disassembly>(), .flags = WIN_F_OFF});
}

void view_dasm_handler(TextWindow& window, WindowMessage message)
{
    if (message == WIN_MSG_UPDATE) {
        // Nothing is read from the target for an update while the console shows nothing.
        if (!con_shows_nothing())
            view_dasm_update(window);
    } else
        win_rows_handler(window, message, build_rows, scroll);
}

void view_dasm_show(WordAddress address, std::int16_t page)
{
    if (TextWindow* window = win_find_by_name(kName)) {
        // Address and page are stored even while the window is off, so it starts there once it is
        // shown. Both must be set before the refresh, which builds the rows from them.
        window->data_as<Disassembly>().first = address;
        window->data_as<Disassembly>().page = page;
        view_dasm_refresh();
    }
}

void view_dasm_refresh()
{
    if (TextWindow* window = win_find_by_name(kName); window != nullptr && !window->has(WIN_F_OFF)) {
        win_send(*window, WIN_MSG_RESIZE);
        win_send(*window, WIN_MSG_DRAW);
    }
}

} // namespace kaldran::debugger
