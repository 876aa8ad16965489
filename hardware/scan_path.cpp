#include "hardware/scan_path.h"

#include <algorithm>

namespace kaldran {
namespace {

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

constexpr FieldRow kFieldRows[kScanRegisterCount] = {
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

constexpr ScanFamily kFamilies[kFamilyCount] = {
    {24, 0x1FF000, 1923, 24, {746, 739, 738, 737, 736, 735, 702, 669, 668}, fields_of(DspFamily::Qdsp30)},
    {23, 0x0FF800, 1874, 23, {697, 690, 689, 688, 687, 686, 653, 620, 619}, fields_of(DspFamily::Qdsp31)},
    {20, 0x01FF00, 1881, 25, {690, 683, 682, 681, 680, 679, 646, 613, 612}, fields_of(DspFamily::Qdsp32)},
};

constexpr SiliconRevision kRevisions[] = {
    {SiliconId::Qdsp30Pg7, DspFamily::Qdsp30, 0x280000}, {SiliconId::Qdsp30Pg4, DspFamily::Qdsp30, 0x200000},
    {SiliconId::Qdsp30Pg5, DspFamily::Qdsp30, 0x100000}, {SiliconId::Qdsp31Pg6, DspFamily::Qdsp31, 0x1C0000},
    {SiliconId::Qdsp31Pg1, DspFamily::Qdsp31, 0x180000}, {SiliconId::Qdsp31Pg4, DspFamily::Qdsp31, 0x040000},
    {SiliconId::Qdsp32Pg1, DspFamily::Qdsp32, 0x300000}, {SiliconId::Qdsp32Pg2, DspFamily::Qdsp32, 0x080000},
};

} // namespace

const ScanFamily& scan_family(DspFamily family)
{
    return kFamilies[static_cast<unsigned>(family)];
}

std::span<const SiliconRevision> silicon_revisions()
{
    return kRevisions;
}

const SiliconRevision* find_silicon(SiliconId id)
{
    const auto* row = std::ranges::find(kRevisions, id, &SiliconRevision::id);
    return row == std::end(kRevisions) ? nullptr : row;
}

} // namespace kaldran
