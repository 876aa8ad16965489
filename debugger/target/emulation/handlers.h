// The layer's request handlers, and the steps that they share. For this room only.
#pragma once

#include "debugger/target/emulation/emulation.h"

#include <optional>

namespace kaldran::debugger {

// silicon.cpp
[[nodiscard]] bool emu_identify_silicon(EmuState& emu);
bool emu_reset(EmuState& emu, EmuCode code, TargetRequest& request);
bool emu_revision(EmuState& emu, EmuCode code, TargetRequest& request);

// registers.cpp
[[nodiscard]] std::optional<std::uint32_t> emu_get_register(EmuState& emu, ScanRegister number);
[[nodiscard]] bool emu_put_register(EmuState& emu, ScanRegister number, std::uint32_t value);

// Changes the register in the saved image only. The processor takes it with the next access to memory, which starts
// from that image and shifts it back in at its end.
[[nodiscard]] bool emu_stage_register(EmuState& emu, ScanRegister number, std::uint32_t value);
bool emu_read_regs(EmuState& emu, EmuCode code, TargetRequest& request);
bool emu_write_regs(EmuState& emu, EmuCode code, TargetRequest& request);
bool emu_read_pc(EmuState& emu, EmuCode code, TargetRequest& request);

// memory.cpp
// What a program word held, and whether the new word was written there and read back.
struct InstructionSwap {
    std::uint32_t found = 0;
    bool replaced = false;
};

// Reads the instruction at the address and, unless it differs from `expected`, writes `word` over it and reads it back,
// all in one visit to the processor. Nothing when the processor could not be reached.
[[nodiscard]] std::optional<InstructionSwap>
emu_swap_instruction(EmuState& emu, WordAddress address, std::optional<std::uint32_t> expected, std::uint32_t word);
bool emu_read_mem(EmuState& emu, EmuCode code, TargetRequest& request);
bool emu_write_mem(EmuState& emu, EmuCode code, TargetRequest& request);
bool emu_fill_mem(EmuState& emu, EmuCode code, TargetRequest& request);

// traps.cpp
bool emu_plant_bp(EmuState& emu, EmuCode code, TargetRequest& request);
bool emu_remove_bp(EmuState& emu, EmuCode code, TargetRequest& request);
bool emu_step_over_bp(EmuState& emu, EmuCode code, TargetRequest& request);

// stepping.cpp
enum class Interrupts : std::uint8_t { Taken, Masked };

constexpr bool stands_on_trap(std::uint32_t idl)
{
    return (idl & kIdlTrapped) == kIdlTrapped;
}

// Ends early at a trap.
[[nodiscard]] bool emu_single_steps(EmuState& emu, std::uint32_t count, Interrupts interrupts);

// execution.cpp
bool emu_run(EmuState& emu, EmuCode code, TargetRequest& request);
bool emu_run_free(EmuState& emu, EmuCode code, TargetRequest& request);
bool emu_halt(EmuState& emu, EmuCode code, TargetRequest& request);
bool emu_status(EmuState& emu, EmuCode code, TargetRequest& request);

} // namespace kaldran::debugger
