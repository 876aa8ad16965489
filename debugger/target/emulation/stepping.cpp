// Single steps, and keeping interrupts out of them without the program noticing.
#include "debugger/target/emulation/handlers.h"
#include "debugger/target/emulation/scan_operations.h"
#include "hardware/decode_table.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

constexpr std::uint32_t kInterruptsEnabled = 1U << 13; // GIE in ST

// The registers that decide how a step is taken. They are neighbours, so one capture brings them all.
struct StepRegisters {
    std::array<std::uint32_t, kScanIdl - kScanSt + 1> values{};

    std::uint32_t operator[](ScanRegister number) const { return values[number - kScanSt]; }
};

std::optional<StepRegisters> read_step_registers(EmuState& emu)
{
    StepRegisters registers;
    TargetRequest request{.first_register = kScanSt, .last_register = kScanIdl, .buffer = registers.values};
    return emu_read_regs(emu, EMU_READ_REGS, request) ? std::optional(registers) : std::nullopt;
}

// The processor's clock stands still, so only a request that is latched already can get in before the instruction.
bool interrupt_is_due(const StepRegisters& registers)
{
    return (registers[kScanSt] & kInterruptsEnabled) != 0 && (registers[kScanIe] & registers[kScanIf]) != 0;
}

// Bits that are cleared for the length of a step.
struct InterruptMask {
    ScanRegister number;
    std::uint32_t bits;
};

bool uses_status(std::uint32_t word)
{
    return dasm_decode(word).mnemonic == Mnemonic::Trap || dasm_names_register(word, kRegSt);
}

// Clearing GIE would deceive an instruction that saves ST, and setting it again would undo one that clears it. For
// those IE is cleared instead. The words after the first are looked at because they may be its delay slots.
std::optional<InterruptMask> choose_mask(EmuState& emu, const StepRegisters& registers)
{
    const WordAddress pc(registers[kScanPc] & kAddressMask);
    std::array<std::uint32_t, 1 + kDelaySlots> words{};
    TargetRequest request{.address = pc,
                          .length = bits_of_words(std::min(kDelaySlots, kAddressMask - pc.value) + 1),
                          .attribute = kAttrText,
                          .buffer = words};
    if (!emu_read_mem(emu, EMU_READ_MEM, request))
        return std::nullopt;

    for (const std::uint32_t word : words) {
        if (uses_status(word))
            return InterruptMask{kScanIe, registers[kScanIe]};
        if (dasm_names_register(word, kRegIe))
            break;
    }
    return InterruptMask{kScanSt, kInterruptsEnabled};
}

bool step_masked(EmuState& emu, const StepRegisters& registers)
{
    const auto mask = choose_mask(emu, registers);
    if (!mask || !emu_put_register(emu, mask->number, registers[mask->number] & ~mask->bits) ||
        !emu_go_step(emu, 1, kDataPath))
        return false;
    const auto after = emu_get_register(emu, mask->number);
    return after && emu_put_register(emu, mask->number, *after | mask->bits);
}

} // namespace

bool emu_single_steps(EmuState& emu, std::uint32_t count, Interrupts interrupts)
{
    for (; count > 0; --count) {
        const auto registers = read_step_registers(emu);
        if (!registers)
            return false;
        if (stands_on_trap((*registers)[kScanIdl]))
            break;
        const bool masked = interrupts == Interrupts::Masked && interrupt_is_due(*registers);
        if (!(masked ? step_masked(emu, *registers) : emu_go_step(emu, 1, kDataPath)))
            return false;
    }
    return true;
}

} // namespace kaldran::debugger
