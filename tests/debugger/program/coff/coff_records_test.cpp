// The records against bytes laid out by hand, so that the reader and the writer cannot be wrong together.
#include "debugger/program/coff/coff_records.h"
#include "debugger/program/coff/coff_writer.h"
#include "platform/text.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace kaldran::debugger {
namespace {

// Fields between blanks: a hexadecimal number as wide as it is written, or 'text of eight bytes.
Bytes fields(std::string_view text, bool swapped)
{
    // Numbers are written with the high byte first, as a swapped file holds them, and are reversed
    // for an unswapped one: 0108 becomes 08 01. Each pair of digits is one byte, so a number needs
    // an even count of digits. Text is padded with zeros to eight bytes and never reversed.
    Bytes bytes;
    for (const std::string_view field : split(text, " ")) {
        Bytes part;
        if (field.starts_with('\'')) {
            part.assign(field.begin() + 1, field.end());
            part.resize(8);
        } else {
            for (std::size_t at = 0; at < field.size(); at += 2)
                part.push_back(static_cast<std::uint8_t>(std::stoi(std::string(field.substr(at, 2)), nullptr, 16)));
            if (!swapped)
                std::ranges::reverse(part);
        }
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

TEST(CoffRecords, AWrittenFileHasEveryFieldInItsPlace)
{
    CoffOutput output;
    output.header = {.time_stamp = 0x11223344, .flags = 0x0103};
    output.opt_header = CoffOptHeader{.text_size = 1, .entry_point = WordAddress(0x40)};
    // The section's size is left out here, and the writer must take the 1 in the expected header
    // from the number of words.
    output.sections = {{
        {.name = ".text",
         .run_address = WordAddress(0x30),
         .load_address = WordAddress(0x40),
         .flags = 0x20,
         .page = 1},
        {0x0A0B0C0D},
        {{WordAddress(0), 0}, {WordAddress(0x40), 2}},
    }};
    // The name has nine characters, one too many for the symbol entry, so the entry holds a zero
    // and the string table offset 4 instead.
    output.symbols = {{{"_function", 0, 0x40, 1, 0x24, StorageClass::External}, CoffAux{.size = 1, .next = 2}}};

    // Section data keep their byte order.
    const std::string data = " 0D 0C 0B 0A 00000000 0000 00000040 0002 00000000 00000004 00000040 0001 0024 02 01";
    const std::string optional = " 0108 0000 00000001 00000000 00000000 00000040 00000000 00000000";
    // The length 0E counts itself: 4 bytes, nine characters and a null make 14. The name is split
    // because a text field is always eight bytes.
    const std::string strings = " 0000000E '_functio 6E 00";
    // In version 0 the data begin at 20 + 28 + 40 = 88 = 0x58, the line entries 4 bytes later at
    // 0x5C, and the symbols after two entries of 6 bytes at 0x68. Version 1 adds the target id to
    // the file header, which moves all of these by 2. Version 2 also widens the section header by
    // 8, so its data begin at 0x62.
    const std::pair<CoffVersion, std::string> files[] = {
        {CoffVersion::Coff0, "0093 0001 11223344 00000068 00000002 001C 0103" + optional +
                                 " '.text 00000030 00000040 00000001 00000058 00000000 0000005C 0000 0002 0020 00 01" +
                                 data + " 00000000 00000001 0000005C 00000002 0000" + strings},
        {CoffVersion::Coff1, "00C1 0001 11223344 0000006A 00000002 001C 0103 0093" + optional +
                                 " '.text 00000030 00000040 00000001 0000005A 00000000 0000005E 0000 0002 0020 00 01" +
                                 data + " 00000000 00000001 0000005E 00000002 0000" + strings},
        {CoffVersion::Coff2, "00C2 0001 11223344 00000072 00000002 001C 0103 0093" + optional +
                                 " '.text 00000030 00000040 00000001 00000062 00000000 00000066"
                                 " 00000000 00000002 00000020 0000 0001" +
                                 data + " 00000000 00000001 00000066 00000002 0000" + strings},
    };
    // One text serves for both byte orders, since `fields` turns the numbers round. The section's
    // data are given as single bytes, which reversing leaves as they are.
    for (const auto& [version, text] : files) {
        for (const bool swapped : {false, true}) {
            output.layout = {version, swapped};
            EXPECT_EQ(coff_write(output), fields(text, swapped)) << text << " swapped: " << swapped;
        }
    }
}

TEST(CoffRecords, TheSymbolDecidesWhatItsAuxiliaryEntryHolds)
{
    // An auxiliary entry has 18 bytes and nothing in it that tells its kind, so the decoder goes
    // by the storage class, type and section of the symbol that owns it.
    for (const bool swapped : {false, true}) {
        const auto decode = [swapped](std::string_view text, const CoffSymbol& owner) {
            return coff_decode_aux(fields(text, swapped), 0, {CoffVersion::Coff1, swapped}, owner).value();
        };

        const CoffAux frame = decode("00001010 0014 0005 00000003 00000020 0000", {.storage = StorageClass::Function});
        EXPECT_EQ(std::tuple(frame.save_mask, frame.line, frame.line_count, frame.frame_size, frame.next),
                  std::tuple(0x1010U, 20, 5, 3U, 0x20U));

        const CoffAux tag = decode("00000000 00000060 00000000 00000009 0000", {.storage = StorageClass::UnionTag});
        EXPECT_EQ(std::tuple(tag.size, tag.next), std::tuple(0x60U, 9U));

        // With this type the second half of the entry holds four 16-bit dimensions in place of
        // offsets, while the size before them is still a full 32-bit number.
        const CoffAux array = decode("00000007 00012000 0002 0003 0000 0000 0000", {.type = 0xF8});
        EXPECT_EQ(std::tuple(array.tag_index, array.size), std::tuple(7U, 0x12000U));
        EXPECT_EQ(array.dimensions, (std::array<std::uint16_t, 4>{2, 3, 0, 0}));

        EXPECT_EQ(decode("00000000 00010020 00000000 00000000 0000", {.section = 1, .type = 8}).size, 0x10020U);
        // For section 0 the size is two 16-bit halves, the low one first: 0x0020 and 0x0001 make
        // 0x10020. Unswapped, the bytes are the same as for the line above; only the swapped round
        // can tell the two forms apart.
        EXPECT_EQ(decode("00000000 0020 0001 00000000 00000000 0000", {.section = 0, .type = 8}).size, 0x10020U);
        // The name fills all 18 bytes and has no closing null, so its length must come from the
        // entry's size.
        EXPECT_EQ(decode("'eighteen '_letters 2E 63", {.storage = StorageClass::File}).file_name, "eighteen_letters.c");
    }
}

TEST(CoffRecords, ARelocationEntryGrewAfterVersion0)
{
    // The symbol index has 16 bits here and is signed, so FFFF is read as -1. The entry takes 10
    // bytes.
    const CoffReloc early =
        coff_decode_reloc(fields("00000040 FFFF 0000 0011", false), 0, {CoffVersion::Coff0}).value();
    EXPECT_EQ(std::tuple(early.address.value, early.symbol_index, early.type), std::tuple(0x40U, -1, 0x11));

    // With an index of 32 bits the entry takes 12 bytes, and 0xFFFF is an ordinary index.
    const Bytes bytes = fields("00000040 0000FFFF 0000 0011", false);
    const CoffReloc late = coff_decode_reloc(bytes, 0, {CoffVersion::Coff1}).value();
    EXPECT_EQ(std::tuple(late.address.value, late.symbol_index, late.type), std::tuple(0x40U, 0xFFFF, 0x11));
    // From offset 1 only 11 of the 12 bytes are left, so the entry is refused rather than read
    // beyond the end.
    EXPECT_FALSE(coff_decode_reloc(bytes, 1, {CoffVersion::Coff1}));
}

} // namespace
} // namespace kaldran::debugger
