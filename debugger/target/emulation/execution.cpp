// Starting and halting the processor, and finding out what it is doing.
#include "debugger/target/emulation/handlers.h"
#include "debugger/target/emulation/scan_operations.h"

#include <utility>

namespace kaldran::debugger {
namespace {

// A benchmark that is pending stays so: the first trap stop after it gives its length, whatever runs in between.
void begin_run(EmuState& emu, EmuRunState state)
{
    emu.run_state = state;
    emu.cycle_count = 0;
    emu.pc_moved_back = false;
}

bool answer(EmuState& emu, TargetRequest& request, std::uint32_t value)
{
    if (request.buffer.empty())
        return emu_set_error(emu, TargetErrorCode::CannotReadStatus, TGT_ERRC_EXEC);
    request.buffer[0] = value;
    return true;
}

// The processor stops behind a trap word, and the user wants to see it on the instruction that the trap stands for.
bool move_pc_back(EmuState& emu)
{
    if (std::exchange(emu.pc_moved_back, true))
        return true;
    const auto pc = emu_get_register(emu, kScanPc);
    return pc && emu_put_register(emu, kScanPc, *pc - 1);
}

std::optional<TargetStatus> status_at_rest(EmuState& emu)
{
    const auto cycles = emu_clocked_cycles(emu);
    if (!cycles) {
        emu.cycle_count = 0;
        return std::nullopt;
    }
    const auto idl = emu_get_register(emu, kScanIdl);
    if (!idl)
        return std::nullopt;

    emu.run_state = EmuRunState::Halted;
    if (!stands_on_trap(*idl))
        return TGT_ST_HALTED;
    if (std::exchange(emu.benchmark_pending, false))
        emu_add_cycles(emu, *cycles);
    return move_pc_back(emu) ? std::optional(TGT_ST_HALTED | TGT_ST_BREAKPOINT) : std::nullopt;
}

} // namespace

std::optional<std::uint32_t> emu_clocked_cycles(EmuState& emu)
{
    const auto counter = emu_read_counter(emu);
    return counter ? std::optional(*counter - kCounterOverhead) : std::nullopt;
}

void emu_add_cycles(EmuState& emu, std::uint32_t cycles)
{
    emu.cycle_count += cycles;
}

bool emu_run(EmuState& emu, EmuCode code, TargetRequest& request)
{
    if (!emu_pin_setup(emu))
        return false;
    switch (code) {
    case EMU_RUN:
        begin_run(emu, EmuRunState::Controlled);
        return request.count == 0 ? emu_go_run(emu, kDataPath)
                                  : emu_single_steps(emu, request.count, Interrupts::Taken);
    case EMU_STEP:
        begin_run(emu, EmuRunState::Controlled);
        return emu_single_steps(emu, request.count, Interrupts::Masked);
    case EMU_RUN_CYCLES:
        begin_run(emu, EmuRunState::Controlled);
        return emu_go_cycles(emu, request.count, kDataPath);
    case EMU_RUN_BENCH:
        begin_run(emu, EmuRunState::Controlled);
        emu.benchmark_pending = true;
        return emu_go_cycles(emu, UINT32_MAX, kDataPath);
    case EMU_READ_CYCLES:
        return answer(emu, request, emu.cycle_count);
    default:
        return true;
    }
}

bool emu_run_free(EmuState& emu, EmuCode /*code*/, TargetRequest& /*request*/)
{
    begin_run(emu, EmuRunState::Free);
    return emu_select(emu, kFreeRunPath);
}

bool emu_halt(EmuState& emu, EmuCode /*code*/, TargetRequest& /*request*/)
{
    const auto status = emu_read_status(emu);
    if (!status)
        return false;
    if (status->released && !(emu_read_state(emu, kDataPath) && emu_load_control_word(emu)))
        return false;
    if (status->active && emu.run_state == EmuRunState::Controlled && !emu_move_state(emu))
        return false;
    return emu_read_state(emu, kDataPath) == kScanStateHalted ||
           emu_set_error(emu, TargetErrorCode::ScanFailed, TGT_ERRC_FATAL);
}

bool emu_status(EmuState& emu, EmuCode /*code*/, TargetRequest& request)
{
    const auto controller = emu_read_status(emu);
    if (!controller)
        return false;
    if (controller->active)
        return answer(emu, request, emu.run_state == EmuRunState::Controlled ? TGT_ST_RUNNING : TGT_ST_BUSY);
    if (controller->released)
        return answer(emu, request, TGT_ST_FREE);
    // A status is where a caller looks at the processor anew, so its registers are captured afresh.
    emu.image_known = false;
    const auto status = status_at_rest(emu);
    return status && answer(emu, request, *status);
}

} // namespace kaldran::debugger
