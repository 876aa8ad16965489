// The scan paths of the QDSP3x: which there are, how a chip names itself, and where each register lies in the data
// path.
#pragma once

#include "hardware/instruction_word.h"

#include <algorithm>
#include <array>
#include <bit>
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

// A value with its bits in the opposite order, as the path holds a register's bits.
constexpr std::uint64_t scan_bits_reversed(std::uint64_t value)
{
    value = (value >> 1 & 0x5555'5555'5555'5555) | (value & 0x5555'5555'5555'5555) << 1;
    value = (value >> 2 & 0x3333'3333'3333'3333) | (value & 0x3333'3333'3333'3333) << 2;
    value = (value >> 4 & 0x0F0F'0F0F'0F0F'0F0F) | (value & 0x0F0F'0F0F'0F0F'0F0F) << 4;
    value = (value >> 8 & 0x00FF'00FF'00FF'00FF) | (value & 0x00FF'00FF'00FF'00FF) << 8;
    value = (value >> 16 & 0x0000'FFFF'0000'FFFF) | (value & 0x0000'FFFF'0000'FFFF) << 16;
    return std::rotl(value, 32);
}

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

// The rows from which the families' layouts are made. They lie here so that what follows from a layout can be worked
// out while compiling.
namespace scan_rows {

constexpr unsigned kFamilyCount = 3;

constexpr std::uint32_t kWholeWord = 0xFFFFFFFF;
constexpr std::uint32_t kExponentByte = 0xFF;
constexpr std::uint32_t kIofBits = 0xEE;
constexpr std::uint32_t kCacheSegmentBits = 0xFFFFE0;

struct FieldRow {
    std::array<std::uint16_t, kFamilyCount> top; // QDSP30, QDSP31, QDSP32
    std::uint32_t held = kWholeWord;
    std::uint32_t held_on_qdsp32 = held;
};

inline constexpr FieldRow kFieldRows[kScanRegisterCount] = {
    {{1823, 1774, 1781}},                  // R0
    {{1791, 1742, 1749}, kExponentByte},   // E0
    {{47, 46, 48}},                        // R1
    {{15, 14, 16}, kExponentByte},         // E1
    {{286, 237, 235}},                     // R2
    {{254, 205, 203}, kExponentByte},      // E2
    {{326, 277, 275}},                     // R3
    {{294, 245, 243}, kExponentByte},      // E3
    {{366, 317, 315}},                     // R4
    {{334, 285, 283}, kExponentByte},      // E4
    {{406, 357, 355}},                     // R5
    {{374, 325, 323}, kExponentByte},      // E5
    {{446, 397, 395}},                     // R6
    {{414, 365, 363}, kExponentByte},      // E6
    {{486, 437, 435}},                     // R7
    {{454, 405, 403}, kExponentByte},      // E7
    {{1558, 1509, 1516}},                  // AR0
    {{1590, 1541, 1548}},                  // AR1
    {{1622, 1573, 1580}},                  // AR2
    {{1654, 1605, 1612}},                  // AR3
    {{1686, 1637, 1644}},                  // AR4
    {{1718, 1669, 1676}},                  // AR5
    {{1750, 1701, 1708}},                  // AR6
    {{1782, 1733, 1740}},                  // AR7
    {{1111, 1062, 1069}},                  // DP
    {{1494, 1445, 1452}},                  // IR0
    {{1526, 1477, 1484}},                  // IR1
    {{1462, 1413, 1420}},                  // BK
    {{1143, 1094, 1101}},                  // SP
    {{884, 835, 829}, 0x3FFF, 0xFFFF},     // ST
    {{938, 889, 883}},                     // IE
    {{969, 920, 927}, 0xFFFF, kWholeWord}, // IF
    {{906, 857, 851}, kIofBits},           // IOF
    {{1307, 1258, 1265}},                  // RS
    {{1275, 1226, 1233}},                  // RE
    {{1176, 1127, 1134}},                  // RC
    {{1208, 1159, 1166}},                  // PC
    {{734, 685, 678}},                     // INS
    {{1384, 1335, 1342}, 0x3},             // IDL
    {{500, 451, 689}, 0x1},                // MPMC
    {{601, 552, 545}, kCacheSegmentBits},  // SA0
    {{625, 576, 569}, kCacheSegmentBits},  // SA1
    {{546, 497, 490}},                     // PF0
    {{578, 529, 522}},                     // PF1
};

constexpr std::array<ScanField, kScanRegisterCount> fields_of(DspFamily family)
{
    std::array<ScanField, kScanRegisterCount> fields{};
    std::ranges::transform(kFieldRows, fields.begin(), [family](const FieldRow& row) {
        return ScanField{row.top[static_cast<unsigned>(family)],
                         family == DspFamily::Qdsp32 ? row.held_on_qdsp32 : row.held};
    });
    return fields;
}

inline constexpr ScanFamily kFamilies[kFamilyCount] = {
    {24, 0x1FF000, 1923, 24, {746, 739, 738, 737, 736, 735, 702, 669, 668}, fields_of(DspFamily::Qdsp30)},
    {23, 0x0FF800, 1874, 23, {697, 690, 689, 688, 687, 686, 653, 620, 619}, fields_of(DspFamily::Qdsp31)},
    {20, 0x01FF00, 1881, 25, {690, 683, 682, 681, 680, 679, 646, 613, 612}, fields_of(DspFamily::Qdsp32)},
};

} // namespace scan_rows

constexpr const ScanFamily& scan_family(DspFamily family)
{
    return scan_rows::kFamilies[static_cast<unsigned>(family)];
}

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
