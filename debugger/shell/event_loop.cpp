#include "debugger/shell/event_loop.h"

#include "debugger/shell/settings/build.h"
#include "debugger/shell/ui/command_window.h"
#include "debugger/shell/ui/events.h"
#include "debugger/shell/ui/menus.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/window_drag.h"
#include "debugger/shell/ui/window_manager.h"
#include "debugger/target/control/host_target.h"

#include <chrono>
#include <cstdlib>

namespace kaldran::debugger {
namespace {

using Clock = std::chrono::steady_clock;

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

bool refreshing_running_target()
{
    return tgt_host().running && dbg_shell().real_time_rate != 0;
}

// While a real-time run goes on, the windows that follow the target show its values a few times a second.
void refresh_running_target()
{
    static Clock::time_point next_refresh;
    const Clock::time_point now = Clock::now();
    if (now < next_refresh)
        return;
    next_refresh = now + std::chrono::milliseconds(std::chrono::seconds(1)) / dbg_shell().real_time_rate;
    win_apply_updates(WIN_F_REALTIME);
}

InputEvent await_event()
{
    while (refreshing_running_target() && dbg_current_event().consumed &&
           dbg_read_event(kAllEvents | kNoWait) == nullptr) {
        refresh_running_target();
        cmd_log_flush();
        con_idle();
    }
    return dbg_unconsumed_event();
}

} // namespace

void dbg_handle_event()
{
    win_send(win_active(), WIN_MSG_CURSOR);

    // Consumed here, so that an event which nobody wants is not routed for ever. A menu or an editor that reads one
    // event too many hands that one back.
    const InputEvent event = await_event();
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
