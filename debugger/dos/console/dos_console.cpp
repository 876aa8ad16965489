/*
 * Connects the debugger's console interface to the BIOS, text video memory and the mouse driver.
 * The functions are reached through one constant table, which dos_console hands out. Opening the
 * screen picks the video segment and setting the size records the rows; screen_cells builds its
 * view from both. The console should therefore open the screen before it draws, and take a new
 * view after each change of size.
 */
#include "debugger/dos/console/dos_console.h"

#include "debugger/shell/console/back_end.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "platform/system_ports.h"
#include "platform/video.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

constexpr auto kLongestIdle = std::chrono::milliseconds(50);
constexpr std::uint8_t kCrtUnderlineRegister = 0x14;
constexpr std::uint8_t kUnderlineScanLine = 7;

struct TextMode {
    int rows;
    ScanLines lines;
    RomFont font;
    CursorShape cursor;
    bool emulates_cursor;
};

// The first is also the mode for any other number of rows.
constexpr TextMode kTextModes[] = {
    {25, ScanLines::Lines400, RomFont::Font8x16, 0x0B0D, true},
    {43, ScanLines::Lines350, RomFont::Font8x8, 0x0607, false},
    {50, ScanLines::Lines400, RomFont::Font8x8, 0x0607, false},
};

// Shared by the functions below: open_screen sets the segment, set_screen_size the rows, and
// screen_cells reads both.
struct DosScreen {
    std::uint16_t segment = kColourTextSegment;
    int rows = kTextModes[0].rows;
} screen;

void open_screen()
{
    video_select_page(0);
    // Demands all bits of the mask; a test for nonzero would also accept a display that has only
    // some of them.
    const bool monochrome = (bios_video_data().equipment & kEquipmentMonochrome) == kEquipmentMonochrome;
    screen.segment = monochrome ? kMonochromeTextSegment : kColourTextSegment;
    video_open();
}

ScreenSize bios_screen_size()
{
    // The BIOS stores the number of the last row, counted from 0, so 24 means 25 rows.
    return {bios_video_data().last_row + 1, kTextColumns};
}

// Emulation is switched off first, so that the BIOS takes the shape's scan lines as given instead
// of converting them.
void set_cursor_shape(const TextMode& mode)
{
    std::uint8_t& control = bios_video_data().control;
    control |= kCursorEmulationOff;
    video_set_cursor_shape(mode.cursor);
    // The bit was just set, so the exclusive or clears it and turns emulation on again. The 43-
    // and 50-row modes leave it off.
    if (mode.emulates_cursor)
        control ^= kCursorEmulationOff;
}

void switch_text_mode(const TextMode& mode)
{
    const VideoState before = video_get_state();
    video_select_page(0);
    // The order matters: the scan lines take effect with the next mode set, and the mode set loads
    // its own font, so the wanted font has to follow it.
    video_select_scan_lines(mode.lines);
    video_set_mode(before.mode);
    video_load_font(mode.font);
    set_cursor_shape(mode);
    // The index port selects the register that the following write to the data port changes.
    system_out8(kCrtIndexPort, kCrtUnderlineRegister);
    system_out8(kCrtDataPort, kUnderlineScanLine);
    video_select_page(before.page);
}

ScreenSize set_screen_size(ScreenSize size)
{
    const TextMode* found = std::ranges::find(kTextModes, size.rows, &TextMode::rows);
    const TextMode& mode = found == std::end(kTextModes) ? kTextModes[0] : *found;
    // Setting a mode clears the screen, so it is skipped when the rows already fit.
    if (bios_screen_size().rows != mode.rows)
        switch_text_mode(mode);
    // Taken from the BIOS rather than from the request, so that screen_cells covers the rows that
    // are really there.
    screen.rows = bios_screen_size().rows;
    return bios_screen_size();
}

std::span<Cell> screen_cells()
{
    return video_memory(screen.segment).first(static_cast<std::size_t>(screen.rows) * kTextColumns);
}

// Leaves the key in the buffer; drop_key removes it. A key without a character, such as a function
// key, is returned as its whole key word, so it can still be told apart.
std::optional<Key> peek_key()
{
    const std::optional<KeyWord> pending = bios_peek_key();
    if (!pending)
        return std::nullopt;
    const KeyWord word = standard_key_word(*pending);
    return key_character(word) != 0 ? key_character(word) : word;
}

MouseRegisters con_dos_mouse_call(MouseFunction function, int cx = 0, int dx = 0)
{
    constexpr MouseRegisters kNoMouse{0, 0xFFFF};
    // Only the reset asks whether a driver is there, so the other functions rely on a successful
    // mouse_init. The 0 in ax is what makes mouse_init report no mouse.
    if (function == MouseFunction::Reset && !mouse_driver_installed())
        return kNoMouse;
    return mouse_interrupt(
        {static_cast<std::uint16_t>(function), 0, static_cast<std::uint16_t>(cx), static_cast<std::uint16_t>(dx)});
}

// The driver's limits are inclusive, hence the 1 subtracted: 80 columns from column 0 end at 80 *
// kMouseUnitsPerCell - 1, the last unit of column 79.
void set_mouse_range(CellBlock range)
{
    con_dos_mouse_call(MouseFunction::SetXRange, range.left * kMouseUnitsPerCell,
                       (range.left + range.columns) * kMouseUnitsPerCell - 1);
    con_dos_mouse_call(MouseFunction::SetYRange, range.top * kMouseUnitsPerCell,
                       (range.top + range.rows) * kMouseUnitsPerCell - 1);
}

MouseState read_mouse()
{
    const MouseRegisters status = con_dos_mouse_call(MouseFunction::Status);
    return {status.bx & (kLeftButton | kRightButton), status.cx / kMouseUnitsPerCell, status.dx / kMouseUnitsPerCell};
}

void set_mouse_visible(bool visible)
{
    con_dos_mouse_call(visible ? MouseFunction::Show : MouseFunction::Hide);
}

// Aims at the middle of the cell, which read_mouse's division turns back into the same row and
// column.
void set_mouse_position(int row, int column)
{
    constexpr int kCentre = kMouseUnitsPerCell / 2;
    con_dos_mouse_call(MouseFunction::SetPosition, column * kMouseUnitsPerCell + kCentre,
                       row * kMouseUnitsPerCell + kCentre);
}

constexpr ConsoleBackEnd kDosConsole{
    .open = open_screen,
    .get_size = bios_screen_size,
    .set_size = set_screen_size,
    .sets_own_size = true,
    .cells = screen_cells,
    .set_caret =
        [](int row, int column) {
            // The console gives the row first, the video call takes the column first.
            video_set_cursor({column, row});
        },
    .beep = beep,
    .peek_key = peek_key,
    .drop_key = [] { bios_read_key(); },
    .idle = [] { wait_for_input(kLongestIdle); },
    .input_ended = input_ended,
    .keys_are_piped = [] { return !input_is_terminal(); },
    .shows_nothing = [] { return !output_is_terminal(); },
    .mouse_init = [] { return con_dos_mouse_call(MouseFunction::Reset).ax != 0; },
    .mouse_set_range = set_mouse_range,
    .mouse_read = read_mouse,
    .mouse_precedes_key = mouse_report_precedes_key,
    .mouse_set_visible = set_mouse_visible,
    .mouse_set_pos = set_mouse_position,
};

} // namespace

const ConsoleBackEnd& dos_console()
{
    return kDosConsole;
}

} // namespace kaldran::debugger
