#include "debugger/shell/commands/execution_commands.h"

#include "debugger/program/expr/evaluator.h"
#include "debugger/program/symbols/scope.h"
#include "debugger/shell/commands/default_windows.h"
#include "debugger/shell/language/command.h"
#include "debugger/shell/ui/command_window.h"
#include "debugger/shell/ui/events.h"
#include "debugger/shell/ui/window_manager.h"
#include "debugger/target/control/breakpoints.h"
#include "debugger/target/control/cio.h"
#include "debugger/target/control/execution.h"
#include "debugger/target/control/frames.h"
#include "debugger/target/control/host_target.h"
#include "debugger/target/control/memory_map.h"
#include "debugger/target/control/step.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

// A counted run cannot be interrupted, so it is made in portions.
constexpr std::uint32_t kInstructionsPerRequest = 1000;

EventMask abort_classes = kPressEvents | kKeyEvents;

bool user_aborts()
{
    return dbg_poll_abort(abort_classes, kAbortKey, kUserHaltMessage);
}

bool last_stop_has(TargetStatus bits)
{
    return (tgt_host().last_stop & bits) != 0;
}

// What was typed before the command must not halt it.
void forget_pending_input()
{
    dbg_set_event_mask(kAllEvents);
}

enum class StatusText { Show, Remove };

void cmd_status_text(StatusText mode)
{
    if (mode == StatusText::Remove)
        cmd_set_title({});
    else
        cmd_set_title(tgt_real_time_mode() ? "[REALTIME..]" : "[RUNNING...]");
}

void follow_target()
{
    scope_walk_call_stack();
    dbg_raise_updates(kRunChanges);
}

void note_stop(std::optional<TargetStatus> status)
{
    tgt_host().last_stop = status.value_or(TGT_ST_HALTED);
    if (last_stop_has(TGT_ST_USER_HALT))
        cmd_print(ERROR_MSG, kUserHaltMessage);
    follow_target();
}

void start_real_time_run()
{
    const bool was_running = std::exchange(tgt_host().running, true);
    dbg_raise_updates(kRunChanges);
    dbg_flush_updates();
    if (!exec_run(kUntilHalted))
        tgt_host().running = was_running;
}

// True when the target has stopped by itself. False after a failure or a user halt, and in real-time mode, where the
// target is left running.
bool cmd_run_to_halt()
{
    forget_pending_input();
    if (tgt_real_time_mode()) {
        start_real_time_run();
        return false;
    }
    cmd_status_text(StatusText::Show);
    const std::optional<TargetStatus> status = exec_run_to_stop(abort_classes);
    cmd_status_text(StatusText::Remove);
    bp_clear_temporary();
    note_stop(status);
    dbg_flush_updates();
    return status && !last_stop_has(TGT_ST_USER_HALT);
}

bool cmd_run_to(WordAddress address)
{
    if (!bp_set_temporary({&address, 1}))
        return false;
    const bool stopped = cmd_run_to_halt();
    if (!bp_find(address))
        tgt_host().last_stop &= ~TGT_ST_BREAKPOINT;
    return stopped;
}

void cmd_run_count(std::uint32_t count)
{
    forget_pending_input();
    std::optional<TargetStatus> status;
    for (;;) {
        const std::uint32_t portion = std::min(count, kInstructionsPerRequest);
        status = exec_run(portion);
        count -= portion;
        if (!status || (*status & TGT_ST_BREAKPOINT) != 0 || count == 0)
            break;
        if (dbg_poll_abort(abort_classes, kAbortKey)) {
            *status |= TGT_ST_USER_HALT;
            break;
        }
    }
    note_stop(status);
}

// True when all the steps were made.
bool cmd_step_once(std::uint32_t count, StepKind kind, DisplayMode mode)
{
    for (;;) {
        const bool stepped = exec_step_line(kind, mode);
        follow_target();
        dbg_flush_updates();
        if (--count == 0)
            return stepped;
        if (!stepped || last_stop_has(TGT_ST_BREAKPOINT | TGT_ST_USER_HALT) || user_aborts())
            return false;
    }
}

void step_from_menu(StepKind kind)
{
    forget_pending_input();
    cmd_step_once(1, kind, dbg_shell().mode);
}

// A comparison or a logical expression in place of a count means "while this holds".
bool is_condition(const ArgDesc& argument)
{
    return argument.tree &&
           (token_is(argument.tree->op, kRelationalClass | kLogicalClass) || argument.tree->op == TokenCode::EXCLAIM);
}

template <typename Action>
void repeat_while(const ArgDesc& condition, Action action)
{
    EvalResult holds = condition.value;
    while (holds && eval_is_true(holds.value) && action() && !user_aborts())
        holds = eval_expression(*condition.tree);
}

// No breakpoint may stay in a target that nobody watches.
bool let_run_free()
{
    bp_clear_all();
    const TargetStatus before = tgt_host().last_stop;
    tgt_host().last_stop |= TGT_ST_FREE;
    dbg_raise_updates(WIN_F_BREAKPOINTS);
    dbg_flush_updates();
    if (exec_release())
        return true;
    tgt_host().last_stop = before;
    return false;
}

void report_free_run(std::string_view message)
{
    cmd_print(FIELD_TEXT, message);
    cmd_print(FIELD_TEXT, "Use HALT command to reconnect");
}

bool stands_in(const CallFrame& frame)
{
    const CallFrame& innermost = scope_call_stack().front();
    return innermost.pc == frame.pc && innermost.frame_pointer == frame.frame_pointer;
}

// In a recursion an inner call returns to the same address. A breakpoint set where the PC already stands would stop
// the next run at once, so the target is first moved off it.
bool run_to_return(const CallFrame& caller)
{
    if (tgt_host().pc == caller.pc && !(exec_step(1) && tgt_read_pc()))
        return false;
    return cmd_run_to(caller.pc);
}

} // namespace

void cmd_reconnect(CommandDef&)
{
    tgt_stop_emulator();
    if (!tgt_start_emulator()) {
        cmd_print(ERROR_MSG, "\rReconnect Fail");
        return;
    }
    if (TextWindow* window = cmd_window())
        win_restore_size(*window);
    map_send_to_target();
    if (dbg_default_windows_open()) {
        follow_target();
    } else {
        dbg_open_default_windows();
        dbg_startup_script();
    }
}

void cmd_disconnect(CommandDef&)
{
    if (let_run_free())
        report_free_run("\rDisconnected from target");
}

void cmd_runf(CommandDef&)
{
    forget_pending_input();
    if (let_run_free()) {
        tgt_host().last_stop = TGT_ST_FREE;
        report_free_run("\rTarget running free. ");
    }
}

void cmd_run(CommandDef& command)
{
    const ArgDesc& count = command.args[0];
    if (is_condition(count))
        repeat_while(count, cmd_run_to_halt);
    else if (count.number_or(kUntilHalted) == kUntilHalted)
        cmd_run_to_halt();
    else
        cmd_run_count(count.number());
}

void cmd_go(CommandDef& command)
{
    if (const ArgDesc& address = command.args[0]; address.given)
        cmd_run_to(address.address());
    else
        cmd_run_to_halt();
}

void cmd_runb(CommandDef&)
{
    forget_pending_input();
    cmd_status_text(StatusText::Show);
    const std::optional<TargetStatus> status = exec_wait_for_stop(exec_run_bench(), abort_classes);
    cmd_status_text(StatusText::Remove);
    note_stop(status);
}

void cmd_step(CommandDef& command)
{
    const bool by_line = command.keyword.starts_with('C');
    const StepKind kind = command.keyword.ends_with("NEXT") ? StepKind::Over : StepKind::Into;
    const DisplayMode mode = by_line ? DISPLAY_C : dbg_shell().mode;

    forget_pending_input();
    if (const ArgDesc& count = command.args[0]; is_condition(count))
        repeat_while(count, [=] { return cmd_step_once(1, kind, mode); });
    else
        cmd_step_once(std::max(static_cast<std::int32_t>(count.number_or(1)), 1), kind, mode);
}

void cmd_halt(CommandDef&)
{
    const std::optional<TargetStatus> status = exec_halt();
    if (!tgt_real_time_mode())
        cmd_status_text(StatusText::Remove);
    // A GO in real-time mode has left its breakpoint behind.
    bp_clear_temporary();
    note_stop(status);
}

void cmd_return(CommandDef&)
{
    const FunctionSym* function = scope_function();
    const std::optional<CallFrame> caller = function ? reg_frame_caller(reg_frame_start(), *function) : std::nullopt;
    if (!caller)
        return;
    while (run_to_return(*caller))
        if (stands_in(*caller) || cio_is_exit(tgt_host().pc) || user_aborts())
            break;
}

void cmd_reset(CommandDef&)
{
    tgt_reset_processor();
    follow_target();
}

void cmd_br(CommandDef&)
{
    // A refused clearing leaves the C I/O breakpoints in place too.
    if (bp_clear_all())
        cio_init();
    dbg_raise_updates(WIN_F_BREAKPOINTS);
}

void cmd_ba(CommandDef& command)
{
    bp_set(command.args[0].address(), BP_TYPE_USER);
    dbg_raise_updates(WIN_F_BREAKPOINTS);
}

void cmd_bd(CommandDef& command)
{
    bp_clear(command.args[0].address());
    dbg_raise_updates(WIN_F_BREAKPOINTS);
}

void cmd_menu_run()
{
    cmd_run_to_halt();
}

void cmd_menu_step()
{
    step_from_menu(StepKind::Into);
}

void cmd_menu_next()
{
    step_from_menu(StepKind::Over);
}

void cmd_set_safe_halt(bool on)
{
    abort_classes = on ? kKeyEvents : kPressEvents | kKeyEvents;
}

} // namespace kaldran::debugger
