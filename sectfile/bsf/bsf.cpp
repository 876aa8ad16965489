/*
 * Converts the file and section headers of a BSF file between structures and fixed arrays of
 * little-endian bytes, and checks them on the way in. Encoding fills in the fields and then seals
 * the header with its type, version and checksum. Decoding reads the fields, encodes them again
 * and compares, so both directions share one description of the layout. bsf_read_section_header
 * adds the file access and keeps count of the bytes left.
 */
#include "sectfile/bsf/bsf.h"

#include "platform/file_names.h"
#include "platform/text.h"

#include <numeric>

namespace kaldran::sectfile {
namespace {

constexpr std::uint8_t kFileRecord = 0x10;
constexpr std::uint8_t kSectionRecord = 0x80;
constexpr std::uint8_t kFormatVersion = 1;

// The offsets of the fields. Every other byte of a header is reserved, and 0.
constexpr std::size_t kChecksumField = 0;
constexpr std::size_t kRecordTypeField = 1;
constexpr std::size_t kVersionField = 3;
constexpr std::size_t kSectionCountField = 4;
constexpr std::size_t kFileLengthField = 8;
constexpr std::size_t kFormatField = 4;
constexpr std::size_t kStartField = 6;
constexpr std::size_t kLengthField = 14;

void seal(std::span<std::uint8_t> header, std::uint8_t record_type)
{
    header[kRecordTypeField] = record_type;
    header[kVersionField] = kFormatVersion;
    // Comes last, because the checksum covers every byte after its own, the type and version
    // included.
    header[kChecksumField] = bsf_checksum(header.subspan(kChecksumField + 1));
}

bool is_known(BsfFormat format)
{
    return format == BsfFormat::Byte || format == BsfFormat::W16 || format == BsfFormat::W32;
}

} // namespace

BsfFileHeaderBytes bsf_encode(const BsfFileHeader& header)
{
    BsfFileHeaderBytes bytes{};
    store_le32(bytes, kSectionCountField, header.section_count);
    store_le32(bytes, kFileLengthField, header.file_length);
    seal(bytes, kFileRecord);
    return bytes;
}

BsfSectionHeaderBytes bsf_encode(const BsfSectionHeader& header)
{
    BsfSectionHeaderBytes bytes{};
    store_le16(bytes, kFormatField, static_cast<std::uint16_t>(header.format));
    store_le32(bytes, kStartField, header.start);
    store_le32(bytes, kLengthField, header.length);
    seal(bytes, kSectionRecord);
    return bytes;
}

// A header's fixed fields and checksum are right exactly when writing it again gives the same bytes.

std::optional<BsfFileHeader> bsf_decode_file_header(const BsfFileHeaderBytes& bytes, std::uint64_t real_length)
{
    const BsfFileHeader header{load_le32(bytes, kSectionCountField), load_le32(bytes, kFileLengthField)};
    // The comparison also rejects a reserved byte that is not 0, since encoding starts from zeroed
    // bytes.
    if (bsf_encode(header) != bytes || header.section_count == 0 || header.file_length != real_length)
        return std::nullopt;
    return header;
}

std::optional<BsfSectionHeader> bsf_decode_section_header(const BsfSectionHeaderBytes& bytes, std::uint64_t bytes_left)
{
    const BsfSectionHeader header{static_cast<BsfFormat>(load_le16(bytes, kFormatField)), load_le32(bytes, kStartField),
                                  load_le32(bytes, kLengthField)};
    // An unknown format survives the round trip unchanged, so it needs a test of its own.
    if (bsf_encode(header) != bytes || !is_known(header.format) || header.length == 0 ||
        header.data_bytes() > bytes_left)
        return std::nullopt;
    return header;
}

// Lowers bytes_left by the header alone; the section's data is still counted in it. `header` is
// filled in for AddressOutOfRange too, but is left as it was for the other errors.
BsfStatus bsf_read_section_header(File& file, std::uint64_t& bytes_left, BsfSectionHeader& header)
{
    BsfSectionHeaderBytes bytes{};
    if (bytes_left < bytes.size())
        return BsfStatus::UnexpectedEnd;
    if (!file.read(bytes))
        return BsfStatus::ReadError;
    bytes_left -= bytes.size();

    const std::optional<BsfSectionHeader> decoded = bsf_decode_section_header(bytes, bytes_left);
    if (!decoded)
        return BsfStatus::InvalidSection;
    header = *decoded;
    return header.start_in_range() ? BsfStatus::Ok : BsfStatus::AddressOutOfRange;
}

std::uint8_t bsf_checksum(ByteView bytes)
{
    // The complement of the sum's low byte: bytes that add up to 0x132 give 0xCD, and adding that
    // to 0x32 makes 0xFF.
    return static_cast<std::uint8_t>(~std::accumulate(bytes.begin(), bytes.end(), 0U));
}

std::uint32_t bsf_hex_value(std::string_view text)
{
    constexpr std::size_t kMostDigits = 7;
    // Longer text gives 0 as a whole and is not cut, so the result fits in 28 bits.
    if (text.size() > kMostDigits)
        return 0;
    std::uint32_t value = 0;
    for (const char digit : text)
        value = value << 4 | hex_digit_value(digit).value_or(0);
    return value;
}

std::string bsf_default_ext(std::string_view path, std::string_view extension)
{
    return with_default_extension(path, extension);
}

} // namespace kaldran::sectfile
