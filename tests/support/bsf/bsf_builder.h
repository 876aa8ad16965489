// BSF files for the loaders' tests and benchmarks.
#pragma once

#include "hardware/address.h"
#include "sectfile/bsf/bsf.h"

#include <random>
#include <vector>

namespace kaldran::test {

// A section as the builders below hand it to bsf_file: start counts units of the format, data is
// plain bytes. The unit count is not kept; bsf_file divides the data size by the unit size, so
// data must hold whole units for header and contents to agree.
struct BsfSection {
    sectfile::BsfFormat format;
    std::uint32_t start; // in units
    Bytes data;

    ByteAddress first_byte() const { return ByteAddress(start * bsf_unit_bytes(format)); }
};

// Bytes without a pattern, the same for the same seed.
inline Bytes noise(std::size_t count, std::uint32_t seed)
{
    // The standard fixes the sequence of mt19937, so a seed gives the same bytes on any platform.
    // Each byte keeps the low eight bits of one draw.
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// The start is also the seed, so a repeated start and size give the same contents.
inline BsfSection noise_section(sectfile::BsfFormat format, std::uint32_t start, std::uint32_t units)
{
    return {format, start, noise(std::size_t{units} * bsf_unit_bytes(format), start)};
}

inline BsfSection word_section(std::uint32_t start, const std::vector<std::uint32_t>& words)
{
    BsfSection section{sectfile::BsfFormat::W32, start, {}};
    for (const std::uint32_t word : words)
        append_le32(section.data, word);
    return section;
}

inline Bytes bsf_file(const std::vector<BsfSection>& sections)
{
    // Room for the file header, which is filled in last because it holds the size of the whole
    // file.
    Bytes file(sectfile::kBsfFileHeaderSize);
    for (const BsfSection& section : sections) {
        const auto units = static_cast<std::uint32_t>(section.data.size() / bsf_unit_bytes(section.format));
        const auto header = bsf_encode(sectfile::BsfSectionHeader{section.format, section.start, units});
        file.insert(file.end(), header.begin(), header.end());
        file.insert(file.end(), section.data.begin(), section.data.end());
    }
    const sectfile::BsfFileHeader header{static_cast<std::uint32_t>(sections.size()),
                                         static_cast<std::uint32_t>(file.size())};
    std::ranges::copy(bsf_encode(header), file.begin());
    return file;
}

} // namespace kaldran::test
