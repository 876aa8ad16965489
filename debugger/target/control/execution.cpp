#include "debugger/target/control/execution.h"

#include "debugger/target/control/breakpoints.h"
#include "debugger/target/control/cio.h"
#include "debugger/target/control/host_target.h"
#include "debugger/target/control/memory.h"
#include "debugger/target/control/registers.h"
#include "hardware/decode_table.h"

namespace kaldran::debugger {
namespace {

// RPTS and the instruction that it repeats.
constexpr std::uint32_t kRepeatLength = 2;

bool is_running(std::optional<TargetStatus> status)
{
    return status && (*status & TGT_ST_RUNNING) != 0;
}

std::optional<TargetStatus> wait_until_stopped(std::optional<TargetStatus> status)
{
    while (is_running(status))
        status = exec_poll();
    return status;
}

// The target steps off a breakpoint on which it has stopped. One that has been planted under the PC since would trap
// before its instruction has run, and the run or step would not move, so the request names it: the target steps off it
// as the first instruction of the run, counted and clocked with it. The C I/O breakpoints are left to trap: the stop
// serves the request, or ends the program.
std::optional<WordAddress> planted_under_pc()
{
    if (bp_table().empty() || tgt_target().state.running)
        return std::nullopt;
    const std::optional<WordAddress> pc = tgt_read_pc();
    const std::optional<std::size_t> index = pc ? bp_find(*pc) : std::nullopt;
    if (!index || bp_table()[*index].type == BP_TYPE_CIO || tgt_target().state.breakpoint_stop == *pc)
        return std::nullopt;
    return pc;
}

std::optional<TargetStatus> start(TargetCode code, std::uint32_t count = 0)
{
    cio_serve_pending();
    TargetRequest request{.count = count};
    if (const std::optional<WordAddress> pc = planted_under_pc()) {
        request.address = *pc;
        request.attribute = TGT_BP_SOFTWARE;
    }
    return tgt_request(tgt_target(), code, request) ? exec_poll() : std::nullopt;
}

// The repeats are no steps of their own, so the pair is run to a breakpoint behind it.
std::optional<TargetStatus> exec_step_rpts()
{
    const WordAddress after = tgt_host().pc + kRepeatLength;
    if (!bp_set_temporary({&after, 1}))
        return std::nullopt;
    const std::optional<TargetStatus> status = wait_until_stopped(exec_run(kUntilHalted));
    bp_clear_temporary();
    return status ? std::optional(*status & ~TGT_ST_BREAKPOINT) : std::nullopt;
}

} // namespace

std::optional<TargetStatus> exec_run(std::uint32_t count)
{
    return start(TGT_RUN, count);
}

std::optional<TargetStatus> exec_run_bench()
{
    return start(TGT_RUN_BENCH);
}

std::optional<TargetStatus> exec_run_free()
{
    return start(TGT_RUN_FREE);
}

bool exec_release()
{
    return exec_run_free().has_value();
}

std::optional<TargetStatus> exec_halt()
{
    return tgt_request(tgt_target(), TGT_HALT) ? exec_poll() : std::nullopt;
}

std::optional<TargetStatus> exec_poll()
{
    TargetStatus status = 0;
    return tgt_request(tgt_target(), TGT_STATUS, {.buffer = {&status, 1}}) ? std::optional(status) : std::nullopt;
}

std::optional<TargetStatus> exec_step(std::uint32_t count)
{
    const std::optional<std::uint32_t> instruction = tgt_read_word(tgt_host().pc);
    if (!instruction)
        return std::nullopt;
    if (dasm_decode(*instruction).mnemonic == Mnemonic::Rpts) {
        const std::optional<TargetStatus> status = exec_step_rpts();
        if (!status || count <= 1)
            return status;
        --count;
    }
    return wait_until_stopped(start(TGT_STEP, count));
}

std::optional<TargetStatus> exec_wait_for_stop(std::optional<TargetStatus> status, EventMask abort_classes)
{
    while (is_running(status)) {
        if (dbg_poll_abort(abort_classes, kAbortKey)) {
            status = exec_halt();
            return status ? std::optional(*status | TGT_ST_USER_HALT) : std::nullopt;
        }
        status = exec_poll();
    }
    return status;
}

std::optional<TargetStatus> exec_run_to_stop(EventMask abort_classes)
{
    for (;;) {
        const std::optional<TargetStatus> status = exec_wait_for_stop(exec_run(kUntilHalted), abort_classes);
        const std::optional<WordAddress> pc = status ? tgt_read_pc() : std::nullopt;
        if (!status || !pc)
            return std::nullopt;
        const bool served = (*status & TGT_ST_BREAKPOINT) != 0 && cio_check_stop(*pc) == CioStop::Served;
        if (!served || (*status & TGT_ST_USER_HALT) != 0)
            return status;
        // A program that does little but print is at its next request before the wait has looked for Esc.
        if (dbg_poll_abort(abort_classes, kAbortKey))
            return *status | TGT_ST_USER_HALT;
    }
}

} // namespace kaldran::debugger
