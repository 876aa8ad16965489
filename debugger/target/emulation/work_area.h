// The layer's part of the emulator memory, and the tables in it that say where each register bit lies. For this room
// only.
#pragma once

#include "debugger/target/emulation/emulation.h"

namespace kaldran::debugger {

// Offsets in 16-bit words from the start of the work area.
enum EmuWorkArea : std::uint32_t {
    kProbeOut = 0x100,
    kProbeBack = 0x200,
    kSavedImage = 0x500, // the program's registers, kept while the processor holds them
    kInjectionImage = 0x600,
    kLoadedImage = 0x700,     // captured after an injected load
    kRegisterTable = 0xA00,   // for each register bit, its place in the register area
    kPathTable = 0x1000,      // and in the data path
    kRegisterArea = 0x1600,   // 32 bits for each register
    kVectorTable = 0x1800,    // for each injected bit, its place in the injection vector or the data buffer
    kInjectionTable = 0x1A00, // and in the data path
    kInjectionVector = 0x1C00,
    kInjectedAddress = 0x1C02,
    kInjectedInstruction = 0x1C04,
    kDataBuffer = 0x2000,
    kWorkAreaWords = 12500,
};

// The emulator-memory words of one DSP word.
constexpr std::uint32_t kHalves = kWordBits / kScanWordBits;

constexpr std::uint32_t kDataBufferWords = (kWorkAreaWords - kDataBuffer) / kHalves;

// Where the entries for each purpose start in the two injection tables.
constexpr std::uint32_t kResetEntries = 0;
constexpr std::uint32_t kAddressEntries = kScanFirstInjectBit; // four control bits, then AR0
constexpr std::uint32_t kInstructionEntries = kScanControlBits + kWordBits;
constexpr std::uint32_t kR0Entries = kInstructionEntries + kWordBits;
constexpr std::uint32_t kR1Entries = kR0Entries + kWordBits;

// The entries of the register table and the path table that belong to a run of registers.
struct RegScanLayout {
    std::uint32_t first_entry = 0;
    std::uint32_t bits = 0;
};

RegScanLayout emu_register_layout(DspFamily family, unsigned first, unsigned last);

// Downloads the tables of the identified family.
[[nodiscard]] bool emu_load_scan_tables(EmuState& emu);

} // namespace kaldran::debugger
