/*
 * Opens and closes the connection to the processor and routes each request to a handler chosen by
 * its code. The handler table belongs to the EmuState, so replacing an entry affects that state
 * only and lasts through emu_init and emu_term. Failures travel as a plain false, with the reason
 * held in a single pending error until emu_take_error removes it. emu_request adds the request
 * code to an error that does not name one yet.
 */
#include "debugger/target/emulation/emulation.h"

#include "debugger/target/emulation/handlers.h"
#include "debugger/target/emulation/scan_operations.h"
#include "debugger/target/emulation/work_area.h"

#include <utility>

namespace kaldran::debugger {
namespace {

// Serves the unassigned slots of the table, and in emu_request also the codes beyond its end.
bool emu_unsupported(EmuState& emu, EmuCode /*code*/, TargetRequest& /*request*/)
{
    return emu_set_error(emu, TargetErrorCode::EmuUnassigned, TGT_ERRC_DISABLED);
}

constexpr EmuDriver kHandlers = [] {
    EmuDriver table{};
    // Filling the table first leaves no null entry, so codes such as 19 are refused instead of
    // calling through a null pointer.
    table.fill(emu_unsupported);
    table[EMU_RUN_FREE] = emu_run_free;
    table[EMU_READ_REGS] = emu_read_regs;
    table[EMU_WRITE_REGS] = emu_write_regs;
    table[EMU_READ_MEM] = emu_read_mem;
    table[EMU_WRITE_MEM] = emu_write_mem;
    table[EMU_FILL_MEM] = emu_fill_mem;
    table[EMU_PLANT_BP] = emu_plant_bp;
    table[EMU_REMOVE_BP] = emu_remove_bp;
    table[EMU_RUN] = emu_run;
    table[EMU_RESET] = emu_reset;
    table[EMU_HALT] = emu_halt;
    table[EMU_STATUS] = emu_status;
    // emu_run tells its codes apart by a switch. A further code routed there needs its own case,
    // since the default only sets up the pins and succeeds.
    table[EMU_STEP] = emu_run;
    table[EMU_READ_CYCLES] = emu_run;
    table[EMU_RUN_CYCLES] = emu_run;
    table[EMU_RUN_BENCH] = emu_run;
    table[EMU_REVISION] = emu_revision;
    table[EMU_READ_BLOCK] = emu_read_mem;
    table[EMU_WRITE_BLOCK] = emu_write_mem;
    table[EMU_READ_PC] = emu_read_pc;
    table[EMU_STEP_OVER_BP] = emu_step_over_bp;
    return table;
}();

// The emulator memory has room for one work area only, so a device that is open already keeps the one it has.
bool emu_open_device(EmuState& emu, Bus& bus, Port base)
{
    const ScanStatus opened = scan_open(emu.device, bus, base);
    if (opened != ScanStatus::Ok && opened != ScanStatus::AlreadyOpen)
        return emu_set_error(emu, TargetErrorCode::CannotOpen, TGT_ERRC_FATAL);
    // Pin options are set again on a repeated open, but a work area is allocated only if there is
    // none.
    return emu_set_pin_options(emu) && (emu.work_area || emu_allocate_work_area(emu));
}

// A connection that did not come about holds no controller, which another program may then have.
bool give_up_device(EmuState& emu, bool was_open)
{
    // A repeated emu_init that fails must not close a device that was open before it began.
    if (!was_open && emu.device.is_open()) {
        emu.work_area.reset();
        static_cast<void>(scan_close(emu.device));
    }
    return false;
}

} // namespace

const EmuDriver& emu_default_handlers()
{
    return kHandlers;
}

bool emu_init(EmuState& emu, Bus& bus, const TargetConnect& connect)
{
    // An older pending error would otherwise hide the reason for a failure here, since the first
    // one is kept.
    emu.error = {};
    emu.image_known = false;
    // Must be taken before the open, after which it could no longer tell a new connection from a
    // repeated one.
    const bool was_open = emu.device.is_open();
    // The chain stops at its first failure, so no later step runs on a device that did not open or
    // a processor that did not halt.
    const bool halted = emu_open_device(emu, bus, connect.io_base) && emu_move_state(emu) &&
                        emu_read_state(emu, kDataPath) && emu_probe_controller(emu);
    if (!halted || !emu_identify_silicon(emu) || !emu_load_scan_tables(emu) || !emu_pin_setup(emu))
        return give_up_device(emu, was_open);
    emu.run_state = EmuRunState::Halted;
    emu.pc_moved_back = false;
    emu.benchmark_pending = false;
    return true;
}

bool emu_term(EmuState& emu)
{
    // The state is marked closed before the device is, and stays so even if closing fails.
    emu.silicon = SiliconId::Closed;
    emu.run_state = EmuRunState::Closed;
    emu.controller_revision = -1;
    emu.image_known = false;
    emu.work_area.reset();
    return scan_close(emu.device) == ScanStatus::Ok || emu_set_error(emu, TargetErrorCode::CannotClose, TGT_ERRC_FATAL);
}

bool emu_request(EmuState& emu, EmuCode code, TargetRequest& request)
{
    const EmuHandler handler = code < kEmuCodeCount ? emu.handlers[code] : emu_unsupported;
    if (handler(emu, code, request))
        return true;
    // With nested requests the innermost code is stamped first, and the outer calls leave it
    // alone.
    if (emu.error.request == kAnyRequest)
        emu.error.request = code;
    return false;
}

bool emu_request(EmuState& emu, EmuCode code, TargetRequest&& request)
{
    // A named parameter is an lvalue, so this calls the overload above and not itself. Results
    // that a handler stores in the request's own fields are lost with the temporary.
    return emu_request(emu, code, request);
}

EmuError emu_take_error(EmuState& emu)
{
    return std::exchange(emu.error, {});
}

bool emu_set_error(EmuState& emu, TargetErrorCode code, std::uint32_t classes, std::uint32_t value)
{
    // If a scan failure is followed by a caller's more general error, the scan failure is the one
    // reported.
    if (emu.error.code == TargetErrorCode::None)
        emu.error = {.code = code, .classes = classes, .address = value};
    return false;
}

TargetErrorCode emu_set_handler(EmuState& emu, EmuCode code, EmuHandler handler)
{
    if (code >= kEmuCodeCount)
        return TargetErrorCode::EmuBadCode;
    emu.handlers[code] = handler;
    return TargetErrorCode::None;
}

EmuHandler emu_get_handler(const EmuState& emu, EmuCode code)
{
    // An unassigned code inside the table gives the refusing handler, not null.
    return code < kEmuCodeCount ? emu.handlers[code] : nullptr;
}

} // namespace kaldran::debugger
