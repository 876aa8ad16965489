// BSF, the kit's loadable-image format: a file header, then sections back to back, each a header and its data.
#pragma once

#include "platform/files.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kaldran::sectfile {

constexpr std::size_t kBsfFileHeaderSize = 16;
constexpr std::size_t kBsfSectionHeaderSize = 22;

using BsfFileHeaderBytes = std::array<std::uint8_t, kBsfFileHeaderSize>;
using BsfSectionHeaderBytes = std::array<std::uint8_t, kBsfSectionHeaderSize>;

// The bits in a data unit.
enum class BsfFormat : std::uint16_t { Byte = 8, W16 = 16, W32 = 32 };

constexpr std::uint32_t bsf_unit_bytes(BsfFormat format)
{
    return static_cast<std::uint32_t>(format) / 8;
}

constexpr std::uint32_t bsf_units_per_word(BsfFormat format)
{
    return 32 / static_cast<std::uint32_t>(format);
}

struct BsfFileHeader {
    std::uint32_t section_count = 0;
    std::uint32_t file_length = 0;
};

struct BsfSectionHeader {
    BsfFormat format = BsfFormat::W32;
    std::uint32_t start = 0;  // in data units
    std::uint32_t length = 0; // in data units

    constexpr std::uint64_t data_bytes() const { return std::uint64_t{length} * bsf_unit_bytes(format); }

    // Whether the section starts no later than the first unit of the DSP's last word.
    constexpr bool start_in_range() const { return start <= bsf_units_per_word(format) * 0xFFFFFF; }
};

BsfFileHeaderBytes bsf_encode(const BsfFileHeader& header);
BsfSectionHeaderBytes bsf_encode(const BsfSectionHeader& header);

// Nothing unless the fixed fields and the checksum are right, there is a section and the length is `real_length`.
std::optional<BsfFileHeader> bsf_decode_file_header(const BsfFileHeaderBytes& bytes, std::uint64_t real_length);

// Nothing unless the fixed fields, the checksum and the format are right, and there are data, which fit into the
// `bytes_left` behind the header.
std::optional<BsfSectionHeader> bsf_decode_section_header(const BsfSectionHeaderBytes& bytes, std::uint64_t bytes_left);

// The codes are those of the section-file tools' messages.
enum class BsfStatus : std::int16_t {
    Ok = 0,
    UnexpectedEnd = -4,
    ReadError = -12,
    AddressOutOfRange = -18,
    InvalidSection = -20,
};

// Reads and checks the section header at the file's position, and takes its size off `bytes_left`.
[[nodiscard]] BsfStatus bsf_read_section_header(File& file, std::uint64_t& bytes_left, BsfSectionHeader& header);

// The complement of the bytes' sum.
std::uint8_t bsf_checksum(ByteView bytes);

// The value of 1 to 7 hexadecimal digits, in which any other character counts as 0. A text of another length gives 0.
std::uint32_t bsf_hex_value(std::string_view text);

// `path` with `extension` (".BSF") added when its file name has no dot.
std::string bsf_default_ext(std::string_view path, std::string_view extension);

} // namespace kaldran::sectfile
