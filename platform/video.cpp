/*
 * Holds the state of an emulated text adapter in one static object and two cell buffers, and gives
 * the full screen code active_page to build the picture from them. The other functions just read
 * or change that state. Scan lines chosen in advance wait in selected_lines until a mode set
 * copies them to lines, from which a font load then works out the rows.
 */
#include "platform/video.h"

#include "platform/full_screen.h"

#include <algorithm>
#include <array>

namespace kaldran {
namespace {

constexpr std::size_t kMemoryWords = 0x4000;
constexpr std::size_t kPageWords = 0x1000;
constexpr int kPages = kMemoryWords / kPageWords;
constexpr Cell kBlankCell = make_cell(kPlainAttribute, ' ');
constexpr std::uint8_t kLastRowAfterModeSet = 24;

using VideoMemory = std::array<Cell, kMemoryWords>;

VideoMemory colour_memory;
VideoMemory monochrome_memory;

struct Adapter {
    BiosVideoData bios;
    VideoState state;
    ScanLines selected_lines = ScanLines::Lines400;
    ScanLines lines = ScanLines::Lines400;
    CursorShape cursor_shape = 0;
    CursorPosition cursor;
} adapter;

VideoMemory& shown_memory()
{
    // Both bits have to be set: the default 0x0020 & 0x0030 gives 0x0020, which selects colour.
    return (adapter.bios.equipment & kEquipmentMonochrome) == kEquipmentMonochrome ? monochrome_memory : colour_memory;
}

ScreenImage active_page()
{
    // A page has room for 4096 / 80 = 51 whole rows. Without this limit a large last_row would
    // carry the span into the next page or, on page 3, past the end of the memory.
    const int rows = std::min<int>(adapter.bios.last_row + 1, kPageWords / kTextColumns);
    const auto cells =
        std::span(shown_memory()).subspan(adapter.state.page * kPageWords, rows * std::size_t{kTextColumns});
    return {cells, rows, kTextColumns,
            adapter.cursor_shape & kCursorOff ? std::nullopt : std::optional(adapter.cursor)};
}

} // namespace

BiosVideoData& bios_video_data()
{
    return adapter.bios;
}

std::span<Cell> video_memory(std::uint16_t segment)
{
    return segment == kMonochromeTextSegment ? monochrome_memory : colour_memory;
}

void video_open()
{
    full_screen_open(active_page);
}

VideoState video_get_state()
{
    return adapter.state;
}

void video_select_page(int page)
{
    adapter.state.page = std::clamp(page, 0, kPages - 1);
}

void video_select_scan_lines(ScanLines lines)
{
    adapter.selected_lines = lines;
}

void video_set_mode(int mode)
{
    adapter.state = {mode, 0};
    adapter.lines = adapter.selected_lines;
    adapter.bios.last_row = kLastRowAfterModeSet;
    adapter.cursor = {};
    // Blanks all four pages, but only in the memory that the equipment word names at this moment.
    shown_memory().fill(kBlankCell);
}

void video_load_font(RomFont font)
{
    // 400 / 8 is 50 rows, so last_row becomes 49; 350 / 16 is cut down to 21 rows, so it becomes
    // 20.
    adapter.bios.last_row = static_cast<std::uint8_t>(static_cast<int>(adapter.lines) / static_cast<int>(font) - 1);
}

void video_set_cursor_shape(CursorShape shape)
{
    adapter.cursor_shape = shape;
}

void video_set_cursor(CursorPosition position)
{
    adapter.cursor = {std::max(position.column, 0), std::max(position.row, 0)};
}

} // namespace kaldran
