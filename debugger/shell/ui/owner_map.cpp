// Which window shows in each cell of the screen.
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/window_manager.h"
#include "platform/search.h"

#include <array>
#include <cstdint>

namespace kaldran::debugger {
namespace {

constexpr WindowRect kLargestScreen = {0, 0, kMaxScreenRows, kMaxScreenColumns};

// A positive number is the slot of the window whose interior shows there, a negative one that of a
// window's frame, and 0 means that no window does. In slot 2, a framed window marks 2 inside and
// -2 around it. Slots must fit into 8 signed bits.
std::array<std::array<std::int8_t, kMaxScreenColumns>, kMaxScreenRows> owners;

// What lies outside the desktop belongs to nobody.
void scr_mark_window(const TextWindow& window)
{
    // Cutting to the largest screen as well keeps the indexes within the array.
    const WindowRect area = intersection(window.rect, intersection(scr_desktop(), kLargestScreen));
    const WindowRect inside = window.has(WIN_F_FRAMED) ? inside_frame(window.rect) : window.rect;
    for (int row = area.row; row < area.bottom(); ++row) {
        for (int column = area.column; column < area.right(); ++column) {
            const bool interior = scr_point_in_rect(row, column, inside);
            owners[row][column] = static_cast<std::int8_t>(interior ? window.z_index : -window.z_index);
        }
    }
}

// Lower slots lie nearer the top, so only those before the window's own can cover it.
bool lies_under_another(const TextWindow& window)
{
    for (int slot = 1; slot < window.z_index; ++slot) {
        const TextWindow& above = win_at_slot(slot);
        if (!above.has(WIN_F_OFF) && scr_rects_overlap(above.rect, window.rect))
            return true;
    }
    return false;
}

bool interior_shows(const TextWindow& window)
{
    // Looks for the positive number only: a window with nothing but frame cells showing counts as
    // hidden.
    const WindowRect area = intersection(window.rect, kLargestScreen);
    for (int row = area.row; row < area.bottom(); ++row) {
        if (contains(owners[row], window.z_index))
            return true;
    }
    return false;
}

} // namespace

WindowRect scr_screen()
{
    return {0, 0, con_rows(), con_cols()};
}

WindowRect scr_desktop()
{
    // Row 0 is left to the menu bar.
    return {1, 0, con_rows() - 1, con_cols()};
}

void scr_build_owner_map()
{
    owners = {};
    // From the bottom window to the top one, so that upper windows overwrite the marks of those
    // they cover.
    for (int slot = win_count(); slot >= 1; --slot) {
        if (!win_at_slot(slot).has(WIN_F_OFF))
            scr_mark_window(win_at_slot(slot));
    }
    // Needs the finished map, since interior_shows reads from it what is still visible.
    for (const auto& window : win_list()) {
        window->flags &= ~(WIN_F_COVERED | WIN_F_HIDDEN);
        if (!window->has(WIN_F_OFF) && lies_under_another(*window))
            window->flags |= interior_shows(*window) ? WIN_F_COVERED : WIN_F_COVERED | WIN_F_HIDDEN;
    }
}

int scr_owner(int row, int column)
{
    // Positions outside the map belong to nobody, so callers may ask about any cell.
    return scr_point_in_rect(row, column, kLargestScreen) ? owners[row][column] : 0;
}

} // namespace kaldran::debugger
