/*
 * Checks the BSF headers byte by byte, the rules by which a header is refused, and the reading of
 * hexadecimal numbers. The expected bytes are written out by hand, so the layout is tested apart
 * from the decoder.
 */
#include "sectfile/bsf/bsf.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

namespace kaldran::test {
namespace {

using namespace sectfile;

TEST(Bsf, HeadersHaveTheirFieldsAndChecksums)
{
    // 10h + 1 + 2 + 34h + 12h = 59h, and 80h + 1 + 10h + 21h + 3 = B5h.
    EXPECT_EQ(bsf_encode(BsfFileHeader{2, 0x1234}), (BsfFileHeaderBytes{0xA6, 0x10, 0, 1, 2, 0, 0, 0, 0x34, 0x12}));
    // The first byte is FFh less the sum of the others: FFh - 59h = A6h above, and FFh - B5h = 4Ah
    // here.
    EXPECT_EQ(bsf_encode(BsfSectionHeader{BsfFormat::W16, 0x21, 3}),
              (BsfSectionHeaderBytes{0x4A, 0x80, 0, 1, 0x10, 0, 0x21, 0, 0, 0, 0, 0, 0, 0, 3}));
}

TEST(Bsf, AnyDamagedByteSpoilsAHeader)
{
    const BsfFileHeaderBytes good = bsf_encode(BsfFileHeader{1, 39});
    EXPECT_TRUE(bsf_decode_file_header(good, 39));
    // The header carries the size of its file, which must match the real one; a file without
    // sections is refused as well.
    EXPECT_FALSE(bsf_decode_file_header(good, 40));
    EXPECT_FALSE(bsf_decode_file_header(bsf_encode(BsfFileHeader{0, 39}), 39));
    for (std::size_t place = 0; place < good.size(); ++place) {
        BsfFileHeaderBytes damaged = good;
        // Adding one changes the sum modulo 256 even where the byte wraps from FFh to 0, so no
        // place can go unnoticed.
        ++damaged[place];
        EXPECT_FALSE(bsf_decode_file_header(damaged, 39)) << place;
    }
}

TEST(Bsf, ChecksASectionHeaderAgainstTheFileAndTheAddressSpace)
{
    struct Case {
        BsfSectionHeader header;
        std::uint64_t bytes_left;
        BsfStatus status;
    };
    // A header takes 22 bytes, so one data byte needs 23 left; with 22 the section is invalid, and
    // with 21 the header itself is cut. 40000001h words of 4 bytes would wrap to 4 in 32 bits.
    const Case cases[] = {
        {{BsfFormat::Byte, 0, 1}, 23, BsfStatus::Ok},
        {{BsfFormat::Byte, 0, 1}, 22, BsfStatus::InvalidSection},
        {{BsfFormat::Byte, 0, 1}, 21, BsfStatus::UnexpectedEnd},
        {{BsfFormat::Byte, 0, 0}, 22, BsfStatus::InvalidSection},
        {{BsfFormat{24}, 0, 1}, 99, BsfStatus::InvalidSection},
        {{BsfFormat::W32, 0, 0x40000001}, 99, BsfStatus::InvalidSection}, // 4 bytes, if the product wrapped
        {{BsfFormat::W16, 0x1FFFFFE, 1}, 99, BsfStatus::Ok},
        {{BsfFormat::W16, 0x1FFFFFF, 1}, 99, BsfStatus::AddressOutOfRange},
    };
    const ScratchFolder folder;
    for (Case c : cases) {
        // The file holds only the header, as the check relies on the count of bytes left and not
        // on the data.
        std::optional<File> file = File::open(folder.write("section", bsf_encode(c.header)));
        BsfSectionHeader header;
        EXPECT_EQ(bsf_read_section_header(*file, c.bytes_left, header), c.status)
            << c.header.start << " " << c.header.length;
    }
}

TEST(Bsf, HexValueReportsNoError)
{
    EXPECT_EQ(bsf_hex_value("1a"), 26U);
    // A character that is no digit counts as 0, so "1G" is 1 * 16 + 0. Seven digits are the most
    // that are read; eight give 0.
    EXPECT_EQ(bsf_hex_value("1G"), 16U);
    EXPECT_EQ(bsf_hex_value("FFFFFFF"), 0xFFFFFFFU);
    EXPECT_EQ(bsf_hex_value("12345678"), 0U);
}

} // namespace
} // namespace kaldran::test
