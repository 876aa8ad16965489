/*
 * Drives a profile run as a loop: resume the target, wait for it to stop, account the cycles, pass
 * the stop to both code levels, and resume again. prof_start restarts the program and first runs
 * it to the start address, while prof_resume goes on from the last stop. The steps share
 * prof_run_state, and Esc, a stop-point, a target that does not answer or a fatal error ends the
 * run by clearing its active flag. begin_run must come before set_run_breakpoints, because it sets
 * active and clears failed, and would otherwise wipe out a failure.
 */
#include "debugger/views/profiler/profile_run.h"

#include "debugger/program/symbols/modules.h"
#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/window_drag.h"
#include "debugger/shell/ui/window_manager.h"
#include "debugger/target/control/breakpoints.h"
#include "debugger/target/control/cio.h"
#include "debugger/target/control/classifier.h"
#include "debugger/target/control/execution.h"
#include "debugger/target/control/host_target.h"
#include "debugger/target/control/registers.h"
#include "debugger/views/profiler/active_areas.h"
#include "debugger/views/profiler/data_view.h"
#include "debugger/views/profiler/labels.h"
#include "debugger/views/profiler/levels.h"
#include "debugger/views/profiler/profile_breakpoints.h"
#include "debugger/views/profiler/profile_window.h"
#include "debugger/views/profiler/stop_points.h"
#include "hardware/instruction_word.h"

#include <algorithm>
#include <tuple>

namespace kaldran::debugger {
namespace {

constexpr std::size_t kPointLength = 49;
constexpr unsigned kPollsPerBusyStep = 10;

enum class Progress { Hidden, Shown };

Progress progress_at(UpdateRate rate)
{
    return rate >= 0 ? Progress::Shown : Progress::Hidden;
}

WordAddress current_pc()
{
    return tgt_host().pc;
}

void halt_by_user()
{
    cmd_print(ERROR_MSG, kUserHaltMessage);
    prof_run_state().active = false;
}

// Keys that come through a pipe are the commands for after the run, and are left alone.
void prof_poll_user()
{
    // With piped keys the terminal is asked for Esc separately. Only when the next piped key is
    // itself Esc does control go on to read it as an event.
    if (con_keys_are_piped() && con_peek_key() != kKeyEscape) {
        if (con_escape_on_terminal())
            halt_by_user();
        return;
    }
    InputEvent* event = dbg_read_event(kAllEvents | kNoWait);
    if (event == nullptr)
        return;
    // Consumed whatever it is, so a key other than Esc has no effect during the run.
    event->consumed = true;
    if (event->is(kKeyEvents) && event->key == kKeyEscape) {
        halt_by_user();
    } else if (event->is(kPressEvents)) {
        const int owner = scr_owner(event->row, event->column);
        if (owner == 1)
            win_send(win_active(), WIN_MSG_INPUT);
        else if (owner == -1)
            win_mouse_frame(1);
    }
}

// Polls until the target stops, gives no status, or the user ends the run. Counting from 1, the
// busy indicator moves at polls 10, 20 and so on.
std::optional<TargetStatus> wait_for_stop(std::optional<TargetStatus> status, Progress progress)
{
    ProfRunState& run = prof_run_state();
    // The PROFILE window tests this before it shows disassembly, since a click can reach it from
    // the polling below.
    run.target_running = true;
    for (unsigned polls = 1; run.active && status && (*status & TGT_ST_RUNNING) != 0; ++polls) {
        if (progress == Progress::Shown && polls % kPollsPerBusyStep == 0)
            view_prof_busy();
        prof_poll_user();
        // The poll above may have cleared active. The target is then halted, and the status of
        // that halt is the one returned.
        status = run.active ? exec_poll() : exec_halt();
    }
    run.target_running = false;
    return status;
}

// Reads the PC, serves a C I/O request there, and ends the run at a stop-point or when the target does not answer.
void note_stop(std::optional<TargetStatus> status)
{
    tgt_host().last_stop = status.value_or(TGT_ST_HALTED);
    // Without a status or a readable PC the position is unknown, so neither the stop-points nor C
    // I/O are looked up.
    const bool answered = status && tgt_read_pc();
    const bool at_breakpoint = answered && (*status & TGT_ST_BREAKPOINT) != 0;
    if (!answered || (at_breakpoint && prof_stop_find(current_pc())))
        prof_run_state().active = false;
    if (at_breakpoint)
        cio_check_stop(current_pc());
}

// Runs to the next stop, and returns the cycles that it took.
std::uint32_t prof_resume_target(Progress progress)
{
    if (progress == Progress::Shown)
        view_prof_busy();
    // Esc is looked for before each start as well, so that a chain of very short runs can still be
    // interrupted.
    prof_poll_user();
    if (!prof_run_state().active)
        return 0;

    const std::optional<TargetStatus> started = exec_run_bench();
    if (!started) {
        prof_fatal("Cannot start target processor");
        return 0;
    }
    const std::optional<TargetStatus> status = wait_for_stop(started, progress);
    // Read before note_stop, which may serve a C I/O request. A target that gave no status counts
    // as 0 cycles.
    const std::uint32_t cycles = status ? tgt_read_register(kRowClk).value_or(0) : 0;
    note_stop(status);
    return cycles;
}

// The optional address is the transfer that led here, and is given only when one has just been
// completed.
void follow_stop(std::optional<WordAddress> from = std::nullopt)
{
    for (const CodeLevel level : kCodeLevels)
        prof_hit(level, current_pc(), from);
}

// A breakpoint at the transfer itself, or in its delay slots, stops the target before the transfer is done.
void run_over(WordAddress site, const TransferTarget& transfer, Progress progress)
{
    for (bool done = false; !done && prof_run_state().active;) {
        prof_account_cycles(prof_resume_target(progress));
        const WordAddress pc = current_pc();
        // The transfer is over at either landing address, or once the PC is more than the delay
        // slots away from the site, as when another breakpoint stops the program further on. Until
        // then the stop is reported without an origin and the target is resumed.
        done = pc == transfer.target || pc == transfer.fall_through || pc - site > kDelaySlots;
        follow_stop(done ? std::optional(site) : std::nullopt);
    }
}

// Takes the program over a return, a register jump or an indirect call, to see where it leads.
void prof_step_over_cts(Progress progress)
{
    const WordAddress site = current_pc();
    if (const std::optional<TransferTarget> transfer = exec_transfer_target(site)) {
        std::vector<WordAddress> landings;
        for (const WordAddress landing : {transfer->target, transfer->fall_through}) {
            // An address of 0 or a refused breakpoint is left out, so that the release below
            // matches what was added. An area's own breakpoint at a landing survives that release,
            // because it is counted separately.
            if (prof_bp_add(landing))
                landings.push_back(landing);
        }
        run_over(site, *transfer, progress);
        prof_bp_release_each(landings);
    } else if (const std::optional<TargetStatus> status = exec_step(1)) {
        note_stop(status);
        follow_stop(site);
    } else {
        prof_fatal("Cannot run over indirect CTS", nullptr, site);
    }
}

bool at_open_transfer()
{
    return std::ranges::any_of(kCodeLevels, [](CodeLevel level) { return prof_is_open_transfer(level, current_pc()); });
}

// Returns the number of breakpoint hits; running over a transfer belongs to the hit that found it.
std::uint32_t profile_until_stopped(UpdateRate rate)
{
    std::uint32_t hits = 0;
    // The place where the run begins counts as a stop too, so that areas starting there are
    // entered before the target moves.
    follow_stop();
    while (prof_run_state().active && dbg_report_target_errors(ErrorReport::UpToFatal) == 0) {
        if (at_open_transfer()) {
            prof_step_over_cts(progress_at(rate));
            // The target still stands on the transfer, so this pass neither resumes it in the
            // ordinary way nor counts a hit.
            continue;
        }
        prof_account_cycles(prof_resume_target(progress_at(rate)));
        follow_stop();
        // With a rate of 5 the view is refreshed when hits is 0, 5, 10, that is after the 1st, 6th
        // and 11th stop. The test for a positive rate also keeps 0 out of the division.
        if (rate > 0 && hits % static_cast<std::uint32_t>(rate) == 0)
            prof_view_refresh(false);
        ++hits;
    }
    return hits;
}

void prof_run_loop(UpdateRate rate)
{
    ProfRunState& run = prof_run_state();
    run.start_point = current_pc();
    cmd_printf(FIELD_TEXT, "\rStart Point = %s", prof_addr_describe(run.start_point, kPointLength));
    cmd_print(FIELD_TEXT, "\rProfiling... ");

    run.totals.bp_hits = profile_until_stopped(rate);
    run.last_stop = current_pc();
    run.resumable = true;
    prof_view_refresh(true);
    cmd_printf(FIELD_TEXT, "\rStop Point = %s", prof_addr_describe(run.last_stop, kPointLength));
    cmd_printf(FIELD_TEXT, "\rRun Cycles = %lu   Profile Cycles = %lu    Hits = %lu", run.totals.run_cycles,
               run.totals.profile_cycles, run.totals.bp_hits);
}

void begin_run()
{
    // A quick run has no exclusive figures, so the view must not stay on such a column.
    if (!prof_is_full_mode() && prof_is_exclusive(prof_view().data))
        cmd_execute("vr");
    view_prof_activate();
    prof_run_state().active = true;
    prof_run_state().failed = false;
}

void set_run_breakpoints()
{
    for (const CodeLevel level : kCodeLevels)
        prof_level_bps(level);
    // After a failure at either level the run is already over, and the stop-points are not set.
    if (!prof_run_state().failed)
        prof_stop_bps();
}

void end_run()
{
    prof_run_state().active = false;
    scope_walk_call_stack();
    dbg_raise_updates(kRunChanges);
}

// True when the program stands at the address.
bool prof_run_to_start(WordAddress start, Progress progress)
{
    cmd_execute("restart");
    if (!prof_bp_add(start)) {
        prof_fatal("Start Point BP set failure", nullptr, start);
        return false;
    }
    // The program may stop earlier, for example at a C I/O breakpoint, and is then resumed until
    // it reaches the start or the run ends.
    do
        prof_resume_target(progress);
    while (prof_run_state().active && current_pc() != start);
    // Set before the start breakpoint is released. If an area or stop-point wants the same
    // address, its count goes from 1 to 2 and back to 1, and the breakpoint under the PC is never
    // taken out and set again.
    set_run_breakpoints();
    prof_bp_release(start);
    return current_pc() == start;
}

void prof_clear_data()
{
    prof_run_state().totals = {};
    for (const CodeLevel level : kCodeLevels)
        prof_area_clear_counters(level);
    prof_view_refresh(false);
}

// A refusal is on the target error stack.
void restore_cio_breakpoints()
{
    for (const BreakpointEntry& breakpoint : bp_table()) {
        if (breakpoint.type == BP_TYPE_CIO)
            std::ignore = prof_bp_add(breakpoint.address);
    }
}

} // namespace

void prof_start(WordAddress start, UpdateRate rate, ProfileMode mode)
{
    if (!sym_program_entry() || start == WordAddress())
        return cmd_print(ERROR_MSG, "\rNo profile start point");
    prof_run_state().mode = mode;
    prof_clear_data();
    // The reset also removes the C I/O breakpoints of the host, so they can be put back only after
    // it.
    prof_reset_all();
    restore_cio_breakpoints();

    begin_run();
    if (prof_run_to_start(start, progress_at(rate))) {
        prof_run_loop(rate);
    } else {
        cmd_print(ERROR_MSG, "\rCannot start profiler");
        // Profiling never began, so no start address is left for a saved report to show.
        prof_run_state().start_point = {};
    }
    end_run();
}

void prof_resume(bool clear_data, UpdateRate rate)
{
    // The breakpoints and active areas fit only the place where the last run ended. If the program
    // has moved since, the resume is refused. The mode stays that of the earlier run.
    if (!prof_run_state().resumable || !sym_program_entry() || tgt_read_pc() != prof_run_state().last_stop)
        return cmd_print(ERROR_MSG, "\rCannot resume profile");
    if (clear_data)
        prof_clear_data();

    begin_run();
    set_run_breakpoints();
    prof_run_loop(rate);
    end_run();
}

void prof_reset_all()
{
    prof_bp_clear_all();
    // The armed list must go together with the counts. Otherwise the next prof_stop_bps would add
    // a stop-point with count 1, release the same address from the old list, and so clear the
    // breakpoint it had just set.
    prof_stop_forget_bps();
    for (const CodeLevel level : kCodeLevels)
        prof_stack_reset(level);
    prof_run_state().resumable = false;
}

} // namespace kaldran::debugger
