// The scan paths of the QDSP3x: which there are, how a chip names itself, and where each register lies in the data
// path.
#pragma once

#include "hardware/instruction_word.h"

#include <array>
#include <cstdint>
#include <span>

namespace kaldran {

constexpr std::uint16_t kFreeRunPath = 0;
constexpr std::uint16_t kDataPath = 2;
constexpr std::uint16_t kRevisionPath = 6; // also reaches the data path
constexpr std::uint16_t kControlPath = 7;

// The revision word is no longer than this on any family.
constexpr unsigned kRevisionBitsMax = 25;

// The instruction that stops the processor for the emulator.
constexpr std::uint32_t TRAP_WORD = kSwiWord;

// IDL after the processor has met a TRAP_WORD.
constexpr std::uint32_t kIdlTrapped = 3;

// The registers of the data path by number. Rn is 2n, its exponent byte En 2n + 1, and ARn kScanAr0 + n.
enum ScanRegister : std::uint16_t {
    kScanR0 = 0,
    kScanE0 = 1,
    kScanR1 = 2,
    kScanAr0 = 16,
    kScanDp = 24,
    kScanIr0,
    kScanIr1,
    kScanBk,
    kScanSp,
    kScanSt,
    kScanIe,
    kScanIf,
    kScanIof,
    kScanRs,
    kScanRe,
    kScanRc,
    kScanPc,
    kScanIns,
    kScanIdl,
    kScanMpmc,
    kScanSa0,
    kScanSa1,
    kScanPf0,
    kScanPf1,
};

constexpr std::uint16_t kScanRegisterCount = 44;

// A register is one descending run of the data path: the lowest bit of `held` lies at `top`, the next at top - 1.
struct ScanField {
    std::uint16_t top = 0;
    std::uint32_t held = 0; // the bits of the register that the path holds
};

constexpr unsigned kScanControlBits = 9;
constexpr unsigned kScanResetBit = 0;       // set: the next clocking command resets the processor
constexpr unsigned kScanFirstInjectBit = 5; // this one and those after it clear: the processor executes INS

struct ScanFamily {
    std::uint16_t control_path_bits = 0;
    std::uint32_t control_word = 0;
    std::uint16_t data_path_bits = 0;
    std::uint16_t revision_bits = 0;
    std::array<std::uint16_t, kScanControlBits> control_bits{}; // their places in the data path
    std::array<ScanField, kScanRegisterCount> fields{};
};

enum class DspFamily : std::uint8_t { Qdsp30, Qdsp31, Qdsp32 };

const ScanFamily& scan_family(DspFamily family);

enum class SiliconId : std::int16_t {
    Closed = -1,
    Unidentified = 0,
    Qdsp30Pg1 = 1, // has no revision word, so it cannot be identified
    Qdsp30Pg4 = 2,
    Qdsp30Pg5 = 3,
    Qdsp31Pg1 = 4,
    Qdsp31Pg4 = 5,
    Qdsp30Pg7 = 6,
    Qdsp32Pg1 = 7,
    Qdsp31Pg6 = 8,
    Qdsp32Pg2 = 9,
};

struct SiliconRevision {
    SiliconId id;
    DspFamily family;
    std::uint32_t signature; // the bits that are set in its revision word
};

// Within a family, the first row whose signature a revision word contains names the chip.
std::span<const SiliconRevision> silicon_revisions();

// Null for an id that has no revision word.
const SiliconRevision* find_silicon(SiliconId id);

} // namespace kaldran
