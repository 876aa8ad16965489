/*
 * Builds BSF seeds and repairs mutated ones so that a reader gets past the length and checksum
 * tests. Seeds begin with 0 instead of a checksum, and that byte is what asks bsf_file_from() for
 * the repair.
 */
#include "tests/fuzz/harness/bsf_input.h"

#include "sectfile/bsf/bsf.h"

namespace kaldran::test {
namespace {

using namespace sectfile;

constexpr std::size_t kFileLengthField = 8;
constexpr std::size_t kUnitBitsField = 4;
constexpr std::size_t kUnitCountField = 14;

std::string file_of(std::initializer_list<BsfSectionHeader> sections)
{
    std::string file(text_of(bsf_encode(BsfFileHeader{static_cast<std::uint32_t>(sections.size())})));
    file.front() = 0;
    for (const BsfSectionHeader& section : sections)
        file.append(text_of(bsf_encode(section))).append(section.data_bytes(), 'd');
    return file;
}

void seal(std::span<std::uint8_t> header)
{
    // The sum covers all bytes but the first, so every other field has to be final by now.
    header.front() = bsf_checksum(header.subspan(1));
}

} // namespace

Texts bsf_seeds()
{
    using enum BsfFormat;
    return {file_of({{W32, 0, 4}}), file_of({{Byte, 0x401, 7}, {W16, 0x21, 3}, {W32, 0x809800, 2}}),
            file_of({{W32, 0x809FFE, 2}, {W32, 0xC00000, 300}, {W16, 0x1FFFFFE, 2}, {W32, 0x1FFF, 2}})};
}

Bytes bsf_file_from(ByteView input)
{
    Bytes file(input.begin(), input.end());
    if (file.size() < kBsfFileHeaderSize || file.front() != 0)
        return file;
    store_le32(file, kFileLengthField, static_cast<std::uint32_t>(file.size()));
    seal(std::span(file).first(kBsfFileHeaderSize));
    // A W32 section with 4 units moves place on by 22 + 4 * 4 = 38. The 64-bit sum can't wrap on a
    // huge count; it just ends the loop.
    for (std::uint64_t place = kBsfFileHeaderSize; place + kBsfSectionHeaderSize <= file.size();) {
        const std::span<std::uint8_t> header = std::span(file).subspan(place, kBsfSectionHeaderSize);
        seal(header);
        place += header.size() + std::uint64_t{load_le32(header, kUnitCountField)} * (header[kUnitBitsField] / 8);
    }
    return file;
}

} // namespace kaldran::test
