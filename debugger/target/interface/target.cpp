/*
 * Routes each request through a table of handlers indexed by its code, and does around the handler
 * what requests have in common: it drops stale caches, turns away what a free-running target
 * cannot take, pushes the error of a failure and resumes a program that was halted for the moment.
 * Connecting fills in three more table entries and starts the state afresh; disconnecting closes
 * the controller. Both first put back the instructions under breakpoints, because the table that
 * holds them goes with the state.
 */
#include "debugger/target/interface/target.h"

#include "debugger/target/interface/handlers.h"

namespace kaldran::debugger {
namespace {

constexpr std::uint16_t kAllOptions = 0xFFFF;

// Unassigned, but let through while the target runs free.
constexpr TargetCode kFreeRunQuery{34};

// Fills the table slots that have no handler of their own, so that a call through the table never
// meets a null pointer.
bool tgt_unsupported(Target& target, TargetCode /*code*/, TargetRequest& /*request*/)
{
    return tgt_error_set(target, TargetErrorCode::Disabled, TGT_ERRC_DISABLED);
}

bool tgt_revision(Target& target, TargetCode /*code*/, TargetRequest& request)
{
    return emu_request(target.emu, EMU_REVISION, request) ||
           tgt_error_set(target, TargetErrorCode::NotCommunicating, TGT_ERRC_CONNECT);
}

// Stop mode and real-time mode are the same to a QDSP3x.
bool tgt_set_emu_mode(Target& /*target*/, TargetCode /*code*/, TargetRequest& /*request*/)
{
    return true;
}

// Handlers receive the code, so one function can serve several requests, as tgt_write_mem does for
// write, fill and block write.
constexpr TargetInterface kHandlers = [] {
    TargetInterface table{};
    table.fill(tgt_unsupported);
    table[TGT_READ_MEM] = tgt_read_mem;
    table[TGT_WRITE_MEM] = tgt_write_mem;
    table[TGT_READ_FIELD] = tgt_read_field;
    table[TGT_WRITE_FIELD] = tgt_write_field;
    table[TGT_FILL_MEM] = tgt_write_mem;
    table[TGT_READ_REG] = tgt_read_reg;
    table[TGT_WRITE_REG] = tgt_write_reg;
    table[TGT_SET_BP] = tgt_set_bp;
    table[TGT_CLEAR_BP] = tgt_clear_bp;
    table[TGT_CLEAR_ALL_BP] = tgt_clear_all_bp;
    table[TGT_MAP_ADD] = tgt_map_add;
    table[TGT_MAP_DELETE] = tgt_map_delete;
    table[TGT_MAP_RESET] = tgt_map_reset;
    table[TGT_RUN] = tgt_run;
    table[TGT_STEP] = tgt_run;
    table[TGT_HALT] = tgt_halt;
    table[TGT_STATUS] = tgt_status;
    table[TGT_RESET] = tgt_reset;
    table[TGT_REVISION] = tgt_revision;
    table[TGT_READ_BLOCK] = tgt_read_mem;
    table[TGT_WRITE_BLOCK] = tgt_write_mem;
    return table;
}();

// The code must be below kTargetCodeCount, as the index is not checked.
void tgt_set_handler(Target& target, TargetCode code, TargetHandler handler)
{
    target.handlers[code] = handler;
}

// Once the table is gone nobody knows which instructions the trap words stand for. Whatever cannot be put back now
// cannot be put back at all, so failures change nothing here.
void restore_program(Target& target)
{
    if (target.state.breakpoints.empty())
        return;
    // Noted before the clearing, which may halt the program, so that a free-running one is resumed
    // as such.
    const EmuCode run = target.emu.run_state == EmuRunState::Free ? EMU_RUN_FREE : EMU_RUN;
    drop_caches(target);
    TargetRequest request;
    // Called directly, since tgt_request would refuse this code while the target runs free.
    tgt_clear_all_bp(target, TGT_CLEAR_ALL_BP, request);
    if (target.state.resume_after_request)
        static_cast<void>(tgt_resume(target, run));
}

bool is_locked_out(const TargetState& state, TargetCode code)
{
    // Halt, status and reset stay open, or there would be no way out of a free run. Code 34 passes
    // here but finds no handler in the default table, so it fails as Disabled and not as
    // AlreadyRunning.
    return state.free_running && state.running && code != TGT_HALT && code != TGT_STATUS && code != TGT_RESET &&
           code != kFreeRunQuery;
}

bool call_handler(Target& target, TargetCode code, TargetRequest& request)
{
    if (is_locked_out(target.state, code))
        return tgt_error_set(target, TargetErrorCode::AlreadyRunning, TGT_ERRC_EXEC);
    const TargetHandler handler = code < kTargetCodeCount ? target.handlers[code] : tgt_unsupported;
    return handler(target, code, request);
}

} // namespace

const TargetInterface& tgt_default_handlers()
{
    return kHandlers;
}

bool tgt_connect(Target& target, Bus& bus, const TargetConnect& connect)
{
    // Needs the old controller state and breakpoint table, so it comes before both are replaced.
    restore_program(target);
    tgt_set_handler(target, TGT_RUN_BENCH, tgt_run);
    tgt_set_handler(target, TGT_RUN_FREE, tgt_run);
    tgt_set_handler(target, TGT_SET_EMU_MODE, tgt_set_emu_mode);
    target.state = {.options = kAllOptions};
    return emu_init(target.emu, bus, connect) ||
           tgt_error_set(target, TargetErrorCode::ConnectFailed, TGT_ERRC_CONNECT);
}

void tgt_disconnect(Target& target)
{
    restore_program(target);
    drop_caches(target);
    if (emu_term(target.emu))
        target.state = {};
    else
        tgt_error_set(target, TargetErrorCode::DisconnectFailed, TGT_ERRC_CONNECT);
}

bool tgt_request(Target& target, TargetCode code, TargetRequest& request)
{
    if (target.fatal)
        return false;
    // Dropped before the handler runs, so the cache is gone even if the request fails halfway.
    if (code != TGT_READ_FIELD)
        target.state.word_cache.valid = false;
    if (code != TGT_READ_REG)
        target.state.registers_valid = false;

    const bool done = call_handler(target, code, request);
    // The push may set `fatal`, and then the resume below is left out.
    if (!done)
        tgt_error_push(target, code);

    // A refused access must not leave the program halted either.
    if (target.state.resume_after_request && !target.fatal && !tgt_resume(target)) {
        // If the handler had failed too, this is the second error pushed for the same request.
        tgt_error_push(target, code);
        return false;
    }
    return done;
}

bool tgt_request(Target& target, TargetCode code, TargetRequest&& request)
{
    // The named parameter is an lvalue, so this picks the first overload and does not call itself.
    return tgt_request(target, code, request);
}

bool tgt_request(Target& target, TargetCode code)
{
    return tgt_request(target, code, {.stand_in = true});
}

void tgt_set_options(Target& target, std::uint16_t options, bool on)
{
    target.state.options =
        static_cast<std::uint16_t>(on ? target.state.options | options : target.state.options & ~options);
    // The cached values were read under the old options.
    drop_caches(target);
}

} // namespace kaldran::debugger
