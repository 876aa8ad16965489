// KOBJLD3 against the simulated boards.

#include "debugger/program/coff/coff_writer.h"
#include "tests/loaders/loader_rig.h"

#include <numeric>

namespace kaldran::test {
namespace {

using namespace debugger;
using loaders::ldc_main;
using testing::ElementsAre;
using testing::HasSubstr;
using Words = std::vector<std::uint32_t>;

// The run address is an arbitrary one, unlike the load address, so a loader that went by the wrong
// one would put the words in the wrong place.
CoffOutputSection section(std::uint32_t address, Words words, std::uint32_t flags = kCoffSectionData)
{
    return {{.name = ".data", .run_address = WordAddress(0x777), .load_address = WordAddress(address), .flags = flags},
            std::move(words)};
}

// A copy section is not loaded as it stands. Its words are records of a count, an address and that
// many values, and a zero ends the table. The section's own address of 0 plays no part.
CoffOutputSection init_table(Words words)
{
    return section(0, std::move(words), kCoffSectionCopy | kCoffSectionData);
}

// Builds a whole object file in memory, with an optional header, which the test of damaged headers
// relies on for its offsets.
Bytes coff_file(std::vector<CoffOutputSection> sections, CoffVersion version = CoffVersion::Coff0)
{
    return coff_write({.layout = {version},
                       .header = {.flags = 0x0103},
                       .opt_header = CoffOptHeader{},
                       .sections = std::move(sections)});
}

// Each word's value tells its place in the series, so a word that is lost, repeated or misplaced
// shows in a comparison.
Words counting(std::uint32_t first, std::size_t count)
{
    Words words(count);
    std::iota(words.begin(), words.end(), first);
    return words;
}

TEST(CoffLoad, LoadsEveryVersionIntoEveryBoard)
{
    using enum CoffVersion;
    for (const auto& [board, version] : {std::pair("31", Coff0), {"33", Coff1}, {"31z", Coff2}, {"31m", Coff2}}) {
        SCOPED_TRACE(board);
        LoaderRig rig(ldc_main, board);
        // This is both the first content of the RAM and, once the sections are laid over it below,
        // the expected one. Words between the sections are therefore checked as well.
        Words ram = counting(0x11110000, 0x2100);
        rig.machine.poke(WordAddress(0), ram);
        const Words code = counting(0x22220000, 0x1234);
        const Words data = counting(0x33330000, 0xC10);
        // The section without flags is not valid and must leave the word at 0x10 alone. In the
        // table, two words go to address 3, and the zeros that follow do not end it, since the two
        // records after them are loaded.
        const Bytes file =
            coff_file({section(0x800000, code, kCoffSectionText), section(0x1400, data), section(0x10, {9}, 0),
                       init_table({2, 3, 30, 40, 0, 0, 1, kOnChipRam, 50, 1, kOnChipRam + 2, 60, 0})},
                      version);
        // The data ends at 0x2010, within the 0x2100 words of the copy.
        std::ranges::copy(data, ram.begin() + 0x1400);
        ram[3] = 30;
        ram[4] = 40;

        EXPECT_THAT(rig.load(file), is_loaded("\rCOFF file: " + rig.shown_name() + "\nformat   : COFF" +
                                              std::to_string(static_cast<int>(version)) +
                                              "\nsections : 4  (valid sections: 3; DSP on-chip sections: 2)\n"
                                              "load mode: using DSP RESET  (all DSP memory areas)\n"
                                              "DSP state: <unchanged> RESET\n"
                                              "ISA I/F  : SMP=D800:0000(default)/->OFF   I/O=350h\n\n"));
        EXPECT_EQ(rig.machine.peek(WordAddress(0), ram.size()), ram);
        EXPECT_EQ(rig.machine.peek(WordAddress(0x800000), code.size()), code);
        // The 0 between the two values is the word that no record names.
        EXPECT_THAT(rig.machine.peek(WordAddress(kOnChipRam), 3), ElementsAre(50, 0, 60));
    }
}

TEST(CoffLoad, PassesOverWhatBelongsOnTheChipWithoutReset)
{
    for (const char* options : {"-xi", "-lg", "-ll", "-ln"}) {
        LoaderRig rig(ldc_main, "31");
        // The table's first record belongs on the chip and the second does not. The loader has to
        // step over the first by its count to find the second, whose 4 is loaded.
        const Bytes file = coff_file({section(kOnChipRam, {1}), init_table({2, kOnChipRam, 2, 3, 1, 0xC00000, 4, 0})});
        EXPECT_THAT(rig.load(file, options).out, HasSubstr("(valid sections: 2; DSP on-chip sections: 2)"));
        EXPECT_EQ(rig.machine.peek(WordAddress(kOnChipRam)), 0U);
        EXPECT_EQ(rig.machine.peek(WordAddress(0xC00000)), 4U);
    }
}

TEST(CoffLoad, ReadsMoreThan64KbOfHeaders)
{
    std::vector<CoffOutputSection> sections;
    // With 2000 sections, headers of 33 bytes each would already pass 65536. Each section holds
    // one word for its own address, so a header read wrongly at a buffer's edge leaves a gap in
    // the series.
    for (std::uint32_t index = 0; index < 2000; ++index)
        sections.push_back(section(index, {index + 7}));
    LoaderRig rig(ldc_main, "31");
    EXPECT_THAT(rig.load(coff_file(sections, CoffVersion::Coff2)), is_loaded());
    EXPECT_EQ(rig.machine.peek(WordAddress(0), 2000), counting(7, 2000));
}

TEST(CoffLoad, StopsAtBadTablesAndAddresses)
{
    const std::string bad_table = "error: invalid COFF CINIT table data";
    const std::string bad_area = "error: invalid DSP address area or cross-areas section";
    // In the fourth table the record takes the last zero as its second value, and nothing ends the
    // table. In the fifth, the count plus the two words before the values wraps to 0. In the
    // sixth, the second value's address wraps from 0xFFFFFFFF to 0.
    const std::pair<CoffOutputSection, std::string> cases[] = {
        {init_table({1}), bad_table},
        {init_table({1, 0x100, 5, 0, 0}), bad_table},
        {init_table({1, 0x100, 5, 0, 0, 0}), bad_table},
        {init_table({2, 0x100, 5, 0}), bad_table},
        {init_table({0xFFFFFFFE, 0x100, 5, 0}), bad_table},
        {init_table({2, 0xFFFFFFFF, 5, 6, 0}), bad_area},
        {section(0x809FFF, {1, 2}), bad_area},
        {section(0xC00000, {1}), bad_area},
        {section(0x40000000, {1}), bad_area},
    };
    LoaderRig rig(ldc_main, "31m");
    // The shortest good table is a single zero. It shows that the cases below fail by their own
    // contents.
    EXPECT_THAT(rig.load(coff_file({init_table({0})})), is_loaded());
    for (const auto& [bad, line] : cases) {
        SCOPED_TRACE(testing::PrintToString(bad.words));
        EXPECT_THAT(rig.load(coff_file({bad}), "-cr0"), is_abandoned(line));
        // An address that wrapped would have put its value here.
        EXPECT_EQ(rig.machine.peek(WordAddress(0)), 0U);
    }
}

TEST(CoffLoad, RefusesDamagedHeaders)
{
    // The file header takes 22 bytes and the optional header 28, so the first section's header
    // starts at 50.
    constexpr std::size_t kOptHeader = 22, kSectionHeader = kOptHeader + 28;
    // Each case replaces one halfword of a good file. The offset 98 for the symbols is the file's
    // end. The high half 0x4000 makes the size 0x40000002 words, which wrap to the true 8 bytes,
    // and data from 91 would end at 99.
    const struct {
        const char* what;
        std::size_t offset;
        std::uint16_t value;
    } cases[] = {
        {"version", 0, 0x00C0},
        {"swapped", 0, 0xC100},
        {"no sections", 2, 0},
        {"too many sections", 2, 0xFFFF},
        {"symbols outside", 8, 98},
        {"optional header size", 16, 24},
        {"not little-endian", 18, 0x0003},
        {"refused flag", 18, 0x0113},
        {"target", 20, 0x0092},
        {"magic", kOptHeader, 0x0107},
        {"size", kSectionHeader + 16, 3},
        {"size that wraps", kSectionHeader + 18, 0x4000},
        {"data offset", kSectionHeader + 20, 91},
    };
    LoaderRig rig(ldc_main, "31");
    rig.watch();
    const Bytes good = coff_file({section(0x100, {1, 2})}, CoffVersion::Coff1);
    // Several of the values above are chosen for a file of just this size.
    ASSERT_EQ(good.size(), 98U);
    for (const auto& each : cases) {
        Bytes file = good;
        store_le16(file, each.offset, each.value);
        EXPECT_THAT(rig.load(file), is_refused("error: invalid COFF file format")) << each.what;
    }
    EXPECT_THAT(rig.load(coff_file({section(0, {})})), is_refused("error: invalid COFF file format"));
    EXPECT_THAT(rig.load(ByteView(good).first(59)), is_refused("error: invalid BSF file length"));

    Bytes longest = good;
    // The longest file that is accepted has 0x400000 bytes, and one more is refused. With `-d` the
    // loader only lists the sections, so the count of accesses can still be 0 below.
    longest.resize(0x400000);
    EXPECT_EQ(rig.load(longest, "-d").status, 0);
    longest.push_back(0);
    EXPECT_THAT(rig.load(longest), is_refused("error: invalid BSF file length"));
    EXPECT_EQ(rig.accesses, 0);
}

TEST(CoffLoad, ChecksItsOwnDspSideLoader)
{
    const Bytes file = coff_file({section(kOnChipRam, {1})});
    LoaderRig rig(ldc_main, "31");
    rig.misread(5, 0, 0xC31); // the command word
    EXPECT_THAT(rig.load(file), is_abandoned("error: invalid loader initialization"));
    rig.misread(9, 0x1000, 0x1001); // the buffer's size
    EXPECT_THAT(rig.load(file), is_abandoned("error: invalid loader initialization"));
    // Wherever the address of the on-chip RAM passes over the bus, another takes its place. The
    // DSP-side loader then gets an address that it must refuse, and its own error reaches the
    // user.
    rig.bus.on_access = [](BusAccess& access) { access.value = access.value == kOnChipRam ? 0x700000 : access.value; };
    EXPECT_THAT(rig.load(file), is_abandoned("DSP loader error: address is outside of DSP on-chip areas"));
}

TEST(CoffLoad, KeepsEarlierSectionsWhenTheBoardFails)
{
    const Bytes file = coff_file({section(0x2000, {1}), section(0x4000, {0xBAD}), section(kOnChipRam, {3})});
    LoaderRig rig(ldc_main, "31");
    // The board fails as soon as the second section's word has arrived, however many accesses that
    // takes, so the first section is surely complete.
    rig.bus.on_access = [&rig](BusAccess&) {
        if (rig.machine.peek(WordAddress(0x4000)) == 0xBAD)
            rig.host().sb_error = true;
    };
    EXPECT_THAT(rig.load(file, "-lg -cr0"), is_abandoned("error: SB access error"));
    EXPECT_EQ(rig.machine.peek(WordAddress(0x2000)), 1U);
    EXPECT_EQ(rig.host().control, 0);

    // The first board goes on failing, so a new one is needed.
    LoaderRig silent(ldc_main, "31");
    silent.jam(PORT_CONTROL);
    EXPECT_THAT(silent.load(file), is_abandoned("error: missing DSP handshaking"));
    // The section outside the chip needs no answer from the DSP and is loaded before the handshake
    // for the one on the chip fails.
    EXPECT_EQ(silent.machine.peek(WordAddress(0x2000)), 1U);
}

TEST(CoffLoad, ListsTheSections)
{
    // A section without data has no words to give its size, so the header's size is set by hand.
    CoffOutputSection bss = section(0x809800, {}, kCoffSectionBss);
    bss.header.name = ".bss";
    bss.header.size = 0x1F;
    LoaderRig rig(ldc_main, "31");
    // The second section is empty. It counts among the five, but the listing goes from 001 to 003.
    // The table, being a copy section, is listed without addresses.
    const Bytes file =
        coff_file({section(0x40, {1, 2}, kCoffSectionText), section(0, {}), init_table({0}), bss, section(1, {1})});
    EXPECT_THAT(rig.load(file, "-d").out,
                HasSubstr("\ntotal sections: 5\nfile format   : COFF0\n\n"
                          "       <<<< COFF file directory (not empty sections only) >>>>\n"
                          "  -----------------------------------------------------------------\n"
                          "  sect#   --name--   --load_addr/run_addr--  --length--  --attrib--\n"
                          "   001    .data        0x000040  0x000777     0x000002      exec\n"
                          "   003    .data          ----      ----       0x000001      copy\n"
                          "   004    .bss         0x809800  0x000777     0x00001f     uninit\n"
                          "   005    .data        0x000001  0x000777     0x000001      init\n\r"));
}

} // namespace
} // namespace kaldran::test
