// The QDSP3x emulation layer: turns requests for registers, memory, breakpoints and execution into scan operations.
#pragma once

#include "debugger/target/emulation/target_request.h"
#include "debugger/target/scan/scan_driver.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kaldran::debugger {

enum EmuCode : std::uint16_t {
    EMU_UNASSIGNED = 0, // as are 1, 2, 19, 21 and 22
    EMU_RUN_FREE = 3,
    EMU_READ_REGS = 4,
    EMU_WRITE_REGS = 5,
    EMU_READ_MEM = 6,
    EMU_WRITE_MEM = 7,
    EMU_FILL_MEM = 8,
    EMU_PLANT_BP = 9,
    EMU_REMOVE_BP = 10,
    EMU_RUN = 11,
    EMU_RESET = 12,
    EMU_HALT = 13,
    EMU_STATUS = 14,
    EMU_STEP = 15,
    EMU_READ_CYCLES = 16,
    EMU_RUN_CYCLES = 17,
    EMU_RUN_BENCH = 18,
    EMU_REVISION = 20,
    EMU_READ_BLOCK = 23,
    EMU_WRITE_BLOCK = 24,
    EMU_READ_PC = 25,
    EMU_STEP_OVER_BP = 26,
};

constexpr std::size_t kEmuCodeCount = 27;

struct EmuState;

// Everything in this layer that returns false has left the reason in the pending error.
using EmuHandler = bool (*)(EmuState& emu, EmuCode code, TargetRequest& request);
using EmuDriver = std::array<EmuHandler, kEmuCodeCount>;
using EmuError = TargetError;

enum class EmuRunState : std::uint8_t { Closed = 0, Controlled = 0x01, Halted = 0x40, Free = 0x80 };

const EmuDriver& emu_default_handlers();

struct EmuState {
    EmuDriver handlers = emu_default_handlers();
    ScanDevice device;
    std::optional<std::uint32_t> work_area; // its offset in emulator memory
    std::int32_t controller_revision = -1;
    SiliconId silicon = SiliconId::Closed;
    DspFamily family = DspFamily::Qdsp30;
    bool knows_qdsp32 = true; // EMULOAD's build does not
    EmuRunState run_state = EmuRunState::Closed;
    std::uint32_t cycle_count = 0; // of the last benchmark run
    bool benchmark_pending = false;
    bool pc_moved_back = false; // a trap stop has put the PC back onto the trap
    bool image_known = false;   // the saved image is the data path as the processor holds it now
    EmuError error;
};

// Opens the controller, halts the processor and identifies it. May be repeated while the layer is open.
[[nodiscard]] bool emu_init(EmuState& emu, Bus& bus, const TargetConnect& connect);
[[nodiscard]] bool emu_term(EmuState& emu);

[[nodiscard]] bool emu_request(EmuState& emu, EmuCode code, TargetRequest& request);
[[nodiscard]] bool emu_request(EmuState& emu, EmuCode code, TargetRequest&& request = {});

// Only the first error since the last take is held. emu_set_error returns false, for `return emu_set_error(...)`.
EmuError emu_take_error(EmuState& emu);
bool emu_set_error(EmuState& emu, TargetErrorCode code, std::uint32_t classes, std::uint32_t value = 0);

// A code outside the table answers EmuBadCode, or a null handler.
[[nodiscard]] TargetErrorCode emu_set_handler(EmuState& emu, EmuCode code, EmuHandler handler);
EmuHandler emu_get_handler(const EmuState& emu, EmuCode code);

// The cycles that the last step or run executed.
std::optional<std::uint32_t> emu_clocked_cycles(EmuState& emu);

// Credits the current benchmark run with cycles that were executed on its behalf before it started.
void emu_add_cycles(EmuState& emu, std::uint32_t cycles);

} // namespace kaldran::debugger
