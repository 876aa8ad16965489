#include "debugger/target/control/step.h"

#include "debugger/program/symbols/lookup.h"
#include "debugger/program/symbols/scope.h"
#include "debugger/target/control/breakpoints.h"
#include "debugger/target/control/classifier.h"
#include "debugger/target/control/execution.h"
#include "debugger/target/control/frames.h"
#include "debugger/target/control/host_target.h"
#include "debugger/target/control/registers.h"

namespace kaldran::debugger {
namespace {

// A mouse press ends a step whatever SAFEHALT says.
constexpr EventMask kStepAbortClasses = kPressEvents | kKeyEvents;

// The temporary breakpoints lie in the stepped function, so a recursive call meets them too. This tells such a
// meeting from the arrival that the step is waiting for.
class RecursionGuard {
public:
    explicit RecursionGuard(StepKind kind)
        : function_(kind == StepKind::Over ? sym_function_at(tgt_host().pc) : nullptr),
          frame_(function_ ? reg_frame_start() : CallFrame{})
    {
    }

    bool stopped_in_inner_call() const
    {
        const WordAddress pc = tgt_host().pc;
        const std::optional<std::size_t> index = bp_find(pc);
        if (!function_ || !function_->holds(pc) || !index || bp_table()[*index].type != BP_TYPE_TEMP)
            return false;
        const CallFrame now = reg_frame_start();
        if (now.stack_pointer <= frame_.stack_pointer)
            return false;
        return reg_frame_is_released(*function_, pc) ? now.frame_pointer >= frame_.frame_pointer
                                                     : now.frame_pointer > frame_.frame_pointer;
    }

private:
    const FunctionSym* function_;
    CallFrame frame_;
};

bool is_breakpoint_stop(std::optional<TargetStatus> status)
{
    return status && (*status & (TGT_ST_BREAKPOINT | TGT_ST_USER_HALT)) == TGT_ST_BREAKPOINT;
}

std::optional<TargetStatus> step_instruction()
{
    const std::optional<TargetStatus> status = exec_step(1);
    return status && tgt_read_pc() ? status : std::nullopt;
}

std::optional<TargetStatus> run_in_frame(const RecursionGuard& guard)
{
    for (;;) {
        const std::optional<TargetStatus> status = exec_run_to_stop(kStepAbortClasses);
        if (!is_breakpoint_stop(status) || !guard.stopped_in_inner_call())
            return status;
        if (dbg_poll_abort(kStepAbortClasses, kAbortKey))
            return TGT_ST_HALTED | TGT_ST_USER_HALT;
    }
}

// Removes the temporary breakpoints. True when the target has come to rest by itself.
bool finish_run(std::optional<TargetStatus> status)
{
    bp_clear_temporary();
    if (!status)
        return false;
    tgt_host().last_stop = *status;
    if (*status & TGT_ST_USER_HALT) {
        cmd_print(ERROR_MSG, kUserHaltMessage);
        return false;
    }
    return (*status & (TGT_ST_BREAKPOINT | TGT_ST_HALTED)) != 0;
}

// The stop was at one of the step's own breakpoints unless a breakpoint is still there.
bool arrived_without_breakpoint()
{
    if (bp_find(tgt_host().pc))
        return false;
    tgt_host().last_stop &= ~TGT_ST_BREAKPOINT;
    return true;
}

// Collects the ways out of the current line and plants a breakpoint on each.
bool plant_line_exits(StepLists& lists, StepKind kind)
{
    const LineSpan& line = scope_current();
    lists = {.span_start = line.start, .span_end = line.end};
    WordAddress fall_through = line.start;
    while (fall_through < line.end && exec_classify(lists, fall_through, DISPLAY_C))
        ++fall_through;

    return bp_set_temporary(lists.branch_targets) && bp_set_temporary(lists.return_sites) &&
           (kind == StepKind::Over ||
            (bp_set_temporary(lists.call_targets) && bp_set_temporary(lists.indirect_call_sites))) &&
           (fall_through >= line.function->end || bp_set_temporary({&fall_through, 1}));
}

// Where a return or an indirect call leads is known only once it has been executed.
bool at_computed_transfer(const StepLists& lists, StepKind kind)
{
    const WordAddress pc = tgt_host().pc;
    return exec_is_return_site(lists, pc) || (kind == StepKind::Into && exec_is_indirect_call_site(lists, pc));
}

std::optional<TargetStatus> run_to_line_exit(const StepLists& lists, StepKind kind)
{
    const RecursionGuard guard(kind);
    for (;;) {
        if (!at_computed_transfer(lists, kind)) {
            const std::optional<TargetStatus> status = run_in_frame(guard);
            if (!is_breakpoint_stop(status) || !at_computed_transfer(lists, kind))
                return status;
        }
        const bool returning = exec_is_return_site(lists, tgt_host().pc);
        const std::optional<TargetStatus> status = step_instruction();
        const FunctionSym* reached = sym_function_at(tgt_host().pc, FunctionKinds::All);
        if (!status || returning || (reached && reached->has_source()))
            return status;
    }
}

// A line may own several stretches of code; the step goes on through all of them.
bool still_in_line()
{
    if (sym_function_at(tgt_host().pc, FunctionKinds::All) != scope_function())
        return false;
    const int line = scope_current().line;
    scope_move_to(tgt_host().pc);
    return scope_current().line == line;
}

bool step_source_line(StepKind kind)
{
    for (;;) {
        StepLists lists;
        if (!plant_line_exits(lists, kind)) {
            cmd_print(ERROR_MSG, "\rCANNOT STEP");
            dbg_report_target_errors(ErrorReport::Discard);
            bp_clear_temporary();
            return false;
        }
        if (!finish_run(run_to_line_exit(lists, kind)))
            return false;
        if (!still_in_line())
            return arrived_without_breakpoint();
        // An endless loop made of two stretches of one line never runs long enough for the wait to see Esc.
        if (dbg_poll_abort(kStepAbortClasses, kAbortKey))
            return finish_run(TGT_ST_HALTED | TGT_ST_USER_HALT);
    }
}

bool single_step()
{
    const std::optional<TargetStatus> status = step_instruction();
    tgt_host().last_stop = status.value_or(TGT_ST_HALTED);
    if (status)
        tgt_host().running = false; // a real-time run has ended at a breakpoint
    return status && !bp_find(tgt_host().pc);
}

bool step_over_instruction()
{
    StepLists lists;
    const std::optional<WordAddress> next = exec_classify(lists, tgt_host().pc, DISPLAY_ASM);
    if (!next)
        return false;
    const bool is_call = !lists.call_targets.empty() || !lists.indirect_call_sites.empty();
    if (!is_call || !bp_set_temporary({&*next, 1}))
        return single_step();

    const RecursionGuard guard(StepKind::Over);
    std::optional<TargetStatus> status = run_in_frame(guard);
    while (status == TGT_ST_HALTED)
        status = run_in_frame(guard);
    return finish_run(status) && arrived_without_breakpoint();
}

} // namespace

bool exec_step_line(StepKind kind, DisplayMode mode)
{
    // In a function without a line table, no line holds the PC.
    const LineSpan& line = scope_current();
    if (mode == DISPLAY_C && line.holds(tgt_host().pc) && !line.function->is_assembly())
        return step_source_line(kind);
    return kind == StepKind::Over ? step_over_instruction() : single_step();
}

} // namespace kaldran::debugger
