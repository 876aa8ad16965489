#include "debugger/shell/event_loop.h"

#include "debugger/shell/settings/build.h"
#include "debugger/shell/ui/menus.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/window_drag.h"
#include "debugger/shell/ui/window_manager.h"

#include <cstdlib>

namespace kaldran::debugger {
namespace {

void send_to_first_with(WindowFlags flags)
{
    if (const int slot = win_find_for_input(flags); slot != 0)
        win_send(win_at_slot(slot), WIN_MSG_INPUT);
}

void route_mouse(const InputEvent& event)
{
    if (!event.is(kReleaseEvents) && menu_bar_mouse(menu_current_bar(), event, true))
        return;
    const int owner = scr_owner(event.row, event.column);
    if (owner == 0)
        return;
    if (event.is(kPressEvents) && std::abs(owner) != 1)
        win_activate(std::abs(owner));
    if (event.is(kPressEvents) && owner < 0)
        win_mouse_frame(1);
    else
        win_send(win_active(), WIN_MSG_INPUT);
}

void route(const InputEvent& event)
{
    if (event.is(EV_CHAR))
        send_to_first_with(WIN_F_CHARS);
    else if (!event.is(EV_KEY))
        route_mouse(event);
    else if (!menu_bar_key(menu_current_bar(), event.key, true))
        send_to_first_with(WIN_F_KEYS);
}

} // namespace

void dbg_handle_event()
{
    win_send(win_active(), WIN_MSG_CURSOR);

    // Consumed here, so that an event which nobody wants is not routed for ever. A menu or an editor that reads one
    // event too many hands that one back.
    const InputEvent event = dbg_unconsumed_event();
    dbg_current_event().consumed = true;
    route(event);

    dbg_report_target_errors(ErrorReport::Everything);
    if (!event.is(EV_CHAR) && dbg_shell().debug_level != 0 && dbg_build().show_heap_stats != nullptr)
        dbg_build().show_heap_stats(FIELD_HILITE);
    dbg_flush_updates();
}

void dbg_main_loop()
{
    dbg_set_event_mask(kMouseEvents);
    for (;;)
        dbg_handle_event();
}

} // namespace kaldran::debugger
