// Run, step, halt, status and reset, and halting a running target for the length of an access.
#include "debugger/target/interface/handlers.h"

namespace kaldran::debugger {
namespace {

// After a halt, either of these says that something else holds the processor.
constexpr TargetStatus kNotResumable = 0x04 | 0x10;

bool fail(Target& target, TargetErrorCode code)
{
    return tgt_error_set(target, code, TGT_ERRC_EXEC);
}

std::optional<TargetStatus> ask_status(Target& target)
{
    TargetStatus status = 0;
    if (emu_request(target.emu, EMU_STATUS, {.buffer = {&status, 1}}))
        return status;
    fail(target, TargetErrorCode::CannotReadStatus);
    return std::nullopt;
}

std::optional<WordAddress> ask_pc(Target& target)
{
    WordAddress pc;
    if (emu_request(target.emu, EMU_READ_PC, {.buffer = {&pc.value, 1}}))
        return pc;
    tgt_error_set(target, TargetErrorCode::RegisterAccess, TGT_ERRC_REGISTER);
    return std::nullopt;
}

bool tgt_note_bp_stop(Target& target, TargetStatus status)
{
    if ((status & TGT_ST_BREAKPOINT) == 0 || target.state.breakpoint_stop)
        return true;
    target.state.breakpoint_stop = ask_pc(target);
    return target.state.breakpoint_stop.has_value();
}

// Reads the status and brings the flags up to date.
std::optional<TargetStatus> follow_status(Target& target)
{
    const auto status = ask_status(target);
    if (!status || !tgt_note_bp_stop(target, *status))
        return std::nullopt;
    if ((*status & TGT_ST_HALTED) != 0)
        target.state.running = false;
    return status;
}

// A trap planted under the PC has not been met, so its instruction is stepped with the trap lifted for the moment.
bool step_from_under(Target& target, TargetBpEntry& entry)
{
    return (emu_request(target.emu, EMU_REMOVE_BP, tgt_bp_request(entry)) &&
            emu_request(target.emu, EMU_STEP, {.count = 1}) &&
            emu_request(target.emu, EMU_PLANT_BP, tgt_bp_request(entry))) ||
           fail(target, TargetErrorCode::Execution);
}

// A stop that no breakpoint explains is at a trap of the program's own, and the step skips it. If the PC has been set
// elsewhere since, there is nothing to skip: a trap word found there may be one of ours.
bool step_over_stop(Target& target, WordAddress stop, bool met)
{
    if (TargetBpEntry* entry = tgt_bp_find(target, stop, 0, TGT_BP_SOFTWARE)) {
        if (!met && entry->planted)
            return step_from_under(target, *entry);
        return emu_request(target.emu, EMU_STEP_OVER_BP, tgt_bp_request(*entry)) ||
               fail(target, TargetErrorCode::Execution);
    }

    const auto pc = ask_pc(target);
    if (!pc)
        return false;
    const std::uint16_t kind = *pc == stop ? TGT_BP_PROGRAM_TRAP : 0;
    return emu_request(target.emu, EMU_STEP_OVER_BP, {.address = stop, .attribute = kind}) ||
           fail(target, TargetErrorCode::Execution);
}

bool tgt_step_off_bp(Target& target, WordAddress stop, bool met)
{
    const auto was_cached = tgt_cache_invalidate(target, stop, stop);
    if (!was_cached)
        return false;
    target.state.breakpoint_stop.reset();
    if (!step_over_stop(target, stop, met))
        return false;
    // The step has fetched the real instruction into the cache.
    return !*was_cached || tgt_cache_invalidate(target, stop, stop).has_value();
}

EmuCode emulation_code(TargetCode code)
{
    switch (code) {
    case TGT_STEP:
        return EMU_STEP;
    case TGT_RUN_CYCLES:
        return EMU_RUN_CYCLES;
    case TGT_RUN_BENCH:
        return EMU_RUN_BENCH;
    case TGT_RUN_FREE:
        return EMU_RUN_FREE;
    default:
        return EMU_RUN;
    }
}

bool is_unattended(TargetCode code)
{
    return code == TGT_RUN_BENCH || code == TGT_RUN_FREE;
}

void note_running(TargetState& state, bool unattended)
{
    state.registers_valid = false;
    state.running = true;
    state.free_running = unattended;
    state.resume_after_request = false;
}

bool start(Target& target, TargetCode code, TargetRequest& request)
{
    note_running(target.state, is_unattended(code));
    if (emu_request(target.emu, emulation_code(code), request))
        return true;
    fail(target, TargetErrorCode::Execution);
    const TargetError reason = target.current_error;
    follow_status(target);
    target.current_error = reason;
    return false;
}

// The step off the breakpoint is the first instruction of the run: it counts against the request's count, and its
// cycles belong to a benchmark. It may also be the last, when it lands on another breakpoint. The breakpoint is one on
// which the target has stopped (`met`), or one that the caller has planted under the PC since.
bool start_from_breakpoint(Target& target, TargetCode code, TargetRequest& request, WordAddress stop, bool met)
{
    // A benchmark still pending from an earlier run ends here unmeasured, or the step's trap stop would measure it.
    if (code == TGT_RUN_BENCH)
        target.emu.benchmark_pending = false;
    if (!tgt_step_off_bp(target, stop, met))
        return false;
    const bool used_up = request.count == 1 && !is_unattended(code);
    if (request.count != 0)
        --request.count;

    const auto step_cycles = code == TGT_RUN_BENCH ? emu_clocked_cycles(target.emu) : 0;
    if (!step_cycles)
        return fail(target, TargetErrorCode::Execution);
    const auto status = follow_status(target);
    if (!status)
        return false;

    if ((*status & TGT_ST_BREAKPOINT) == 0) {
        if (used_up)
            note_running(target.state, false);
        else if (!start(target, code, request))
            return false;
    }
    emu_add_cycles(target.emu, *step_cycles);
    return true;
}

} // namespace

bool tgt_run(Target& target, TargetCode code, TargetRequest& request)
{
    if (target.state.running)
        return fail(target, TargetErrorCode::AlreadyRunning);
    // A named breakpoint goes first: the PC may have been moved onto it from one on which the target had stopped.
    if (request.attribute == TGT_BP_SOFTWARE && tgt_bp_find(target, request.address, 0, TGT_BP_SOFTWARE))
        return start_from_breakpoint(target, code, request, request.address, false);
    if (const auto stop = target.state.breakpoint_stop)
        return start_from_breakpoint(target, code, request, *stop, true);
    return start(target, code, request);
}

bool tgt_halt(Target& target, TargetCode /*code*/, TargetRequest& request)
{
    const bool halted = tgt_halt_for_access(target);
    target.state.resume_after_request = false;
    const auto status = halted ? ask_status(target) : std::nullopt;
    if (!status)
        return false;
    return request.stand_in || (*status & TGT_ST_HALTED) != 0 || fail(target, TargetErrorCode::CannotHalt);
}

bool tgt_status(Target& target, TargetCode /*code*/, TargetRequest& request)
{
    const auto status = follow_status(target);
    if (status && !request.buffer.empty())
        request.buffer[0] = *status;
    return status.has_value();
}

bool tgt_reset(Target& target, TargetCode /*code*/, TargetRequest& request)
{
    if (!emu_request(target.emu, EMU_RESET, request))
        return fail(target, TargetErrorCode::CannotReset);
    target.state.resume_after_request = false;
    target.state.breakpoint_stop.reset();
    target.state.running = false;
    return true;
}

bool tgt_halt_for_access(Target& target)
{
    TargetState& state = target.state;
    if (!state.running)
        return true;
    state.resume_after_request = false;
    drop_caches(target);

    auto status = ask_status(target);
    const bool was_running = status && (*status & (TGT_ST_RUNNING | TGT_ST_FREE)) != 0;
    if (was_running) {
        if (!emu_request(target.emu, EMU_HALT))
            return fail(target, TargetErrorCode::CannotHalt);
        status = ask_status(target);
    }
    if (!status || !tgt_note_bp_stop(target, *status))
        return false;
    state.resume_after_request = was_running && (*status & (TGT_ST_BREAKPOINT | kNotResumable)) == 0;
    state.running = false;
    return true;
}

bool tgt_resume(Target& target, EmuCode run)
{
    drop_caches(target);
    target.state.running = true;
    target.state.resume_after_request = false;
    return emu_request(target.emu, run) || fail(target, TargetErrorCode::CannotRestart);
}

} // namespace kaldran::debugger
