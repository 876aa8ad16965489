// Where boards and their windows can lie. A flag register holds an index into one of these tables, so the order of
// the entries is the hardware's; an entry of 0 is "off".
#pragma once

#include "hardware/address.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace kaldran {

// Every I/O base is a multiple of this.
constexpr std::uint16_t kIoBaseStep = 8;

// I/O bases of the KALDRAN-30 and the Z boards; of the KALDRAN-31, -33 and -32L; and of the KALDRAN-31M.
inline constexpr std::array<std::uint16_t, 16> kK30IoBases = {0x210, 0x220, 0x230, 0x260, 0x280, 0x2A0, 0x300, 0x310,
                                                              0x320, 0x330, 0x340, 0x350, 0x360, 0x370, 0x218, 0x228};
inline constexpr std::array<std::uint16_t, 8> kK31IoBases = {0x300, 0x310, 0x320, 0x330, 0x340, 0x350, 0x360, 0x370};
inline constexpr std::array<std::uint16_t, 4> kK31MIoBases = {0x300, 0x310, 0x340, 0x350};

// An EMUCTL's base is set by jumpers, an ECC's by FLAG_ECC_BASE.
inline constexpr std::array<std::uint16_t, 4> kEmuctlBases = {0x240, 0x280, 0x320, 0x340};
inline constexpr std::array<std::uint16_t, 8> kEccBases = {0, 0, 0, 0, 0x240, 0x280, 0x320, 0x340};

// A stretch of the system bus, both ends included.
struct SbArea {
    WordAddress first;
    WordAddress last;
};

constexpr bool in_sb_areas(std::span<const SbArea> areas, WordAddress address)
{
    return std::ranges::any_of(areas, [address](SbArea area) { return area.first <= address && address <= area.last; });
}

inline constexpr SbArea kK30SbAreas[] = {{WordAddress(0), WordAddress(0x1FFFFF)},
                                         {WordAddress(0xF00000), WordAddress(0xFFFFFF)}};
inline constexpr SbArea kK31SbAreas[] = {{WordAddress(0), WordAddress(0x1FFFFF)},
                                         {WordAddress(0xC00000), WordAddress(0xFFFFFF)}};
inline constexpr SbArea kK33SbAreas[] = {{WordAddress(0), WordAddress(0x0FFFFF)},
                                         {WordAddress(0xF00000), WordAddress(0xFFFFFF)}};
inline constexpr SbArea kK3ZSbAreas[] = {{WordAddress(0), WordAddress(0x0FFFFF)}}; // also the KALDRAN-31M
inline constexpr SbArea kK32SbAreas[] = {{WordAddress(0), WordAddress(0x01FFFF)}};

// Every board but the KALDRAN-30 has one SMP window of 32 KB.
constexpr std::uint32_t kSmpWindowSize = 0x8000;
constexpr std::uint16_t kDefaultSmpSegment = 0xD800;
constexpr std::uint16_t kK32PageMask = 0x0F; // the bits of its page mapper that the KALDRAN-32L decodes
inline constexpr std::array<std::uint16_t, 8> kSmpSegments = {0,      0xB800, 0xC000, 0xC800,
                                                              0xD000, 0xD800, 0xE000, 0xE800};

// The one or two SMP windows of a KALDRAN-30 lie side by side and cover `span` bytes together.
struct SmpRegion {
    std::uint16_t segment = 0;
    std::uint16_t span = 0;
};

// clang-format off
inline constexpr std::array<SmpRegion, 32> kK30SmpRegions = {{
    {0, 0},           {0xB800, 0x8000}, {0xC000, 0x8000}, {0xC800, 0x8000},
    {0xD000, 0x8000}, {0xD800, 0x8000}, {0xE000, 0x8000}, {0xE800, 0x8000},
    {0, 0},           {0xB800, 0x8000}, {0xC000, 0x8000}, {0xC800, 0x8000},
    {0xD000, 0x8000}, {0xD800, 0x8000}, {0xE000, 0x8000}, {0xE800, 0x8000},
    {0, 0},           {0xB800, 0x4000}, {0xC000, 0x4000}, {0xC800, 0x4000},
    {0xD000, 0x4000}, {0xD800, 0x4000}, {0xE000, 0x4000}, {0xE800, 0x4000},
    {0xB400, 0x4000}, {0xBC00, 0x4000}, {0xC400, 0x4000}, {0xCC00, 0x4000},
    {0xD400, 0x4000}, {0xDC00, 0x4000}, {0xE400, 0x4000}, {0xEC00, 0x4000},
}};

inline constexpr std::array<SmpRegion, 32> kK30ASmpRegions = {{
    {0, 0},           {0xB400, 0x4000}, {0xB800, 0x4000}, {0xBC00, 0x4000},
    {0xC000, 0x4000}, {0xC400, 0x4000}, {0xC800, 0x4000}, {0xCC00, 0x4000},
    {0xD000, 0x4000}, {0xD400, 0x4000}, {0xD800, 0x4000}, {0xDC00, 0x4000},
    {0xE000, 0x4000}, {0xE400, 0x4000}, {0xE800, 0x4000}, {0xEC00, 0x4000},
    {0, 0},           {0, 0},           {0xB800, 0x8000}, {0xB800, 0x8000},
    {0xC000, 0x8000}, {0xC000, 0x8000}, {0xC800, 0x8000}, {0xC800, 0x8000},
    {0xD000, 0x8000}, {0xD000, 0x8000}, {0xD800, 0x8000}, {0xD800, 0x8000},
    {0xE000, 0x8000}, {0xE000, 0x8000}, {0xE800, 0x8000}, {0xE800, 0x8000},
}};

inline constexpr std::array<std::uint16_t, 16> kK30DpramSegments = {
    0,      0xB800, 0xC000, 0xC800, 0xD000, 0xD800, 0xE000, 0xE800,
    0xB400, 0xBC00, 0xC400, 0xCC00, 0xD400, 0xDC00, 0xE400, 0xEC00,
};

inline constexpr std::array<std::uint16_t, 16> kK30ADpramSegments = {
    0,      0xB400, 0xB800, 0xBC00, 0xC000, 0xC400, 0xC800, 0xCC00,
    0xD000, 0xD400, 0xD800, 0xDC00, 0xE000, 0xE400, 0xE800, 0xEC00,
};
// clang-format on

// The DPRAM window of a KALDRAN-30 shows one of two 16 KB pages, or in single-page mode all 32 KB at a segment of
// kSmpSegments.
constexpr std::uint16_t kDpramPageSize = 0x4000;
constexpr std::uint16_t kDpramSinglePageSize = 0x8000;
constexpr std::uint16_t kDefaultDpramSegment = 0xD400;

// Fixed words at the top of the 32 KB DPRAM. Each holds 16 bits, a semaphore only bit 0.
constexpr WordAddress DPRAM_SEMAPHORE0{0x1FF0};
constexpr WordAddress DPRAM_DSP_RQ_WORD{0x1FFE};  // the host's read clears SYS_DPRAM_RQ
constexpr WordAddress DPRAM_HOST_RQ_WORD{0x1FFF}; // the host's write interrupts the DSP
constexpr unsigned kDpramSemaphores = 8;

// What differs between the two revisions of the KALDRAN-30's host interface.
struct K30Revision {
    std::span<const SmpRegion, 32> smp_regions;        // by FLAG_SMP_BASE
    std::span<const std::uint16_t, 16> dpram_segments; // by the dual-page index of FLAG_DPRAM_BASE
    std::uint32_t dpram_bytes;

    // Whether there are two DPRAM pages, and with them a single-page mode.
    constexpr bool dpram_paged() const { return dpram_bytes > kDpramPageSize; }

    // Where one of the fixed words lies: they are at the top of the DPRAM, whatever its size.
    constexpr WordAddress dpram_word(WordAddress fixed) const
    {
        return WordAddress(fixed.value % (dpram_bytes / kBytesPerWord));
    }
};

inline constexpr K30Revision kK30Revision = {kK30SmpRegions, kK30DpramSegments, kDpramSinglePageSize};
inline constexpr K30Revision kK30ARevision = {kK30ASmpRegions, kK30ADpramSegments, kDpramPageSize};

} // namespace kaldran
