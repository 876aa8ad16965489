// The host's registers, memory values, breakpoints and map, down to the simulated board.
#include "debugger/program/symbols/lookup.h"
#include "debugger/shell/settings/options.h"
#include "debugger/target/control/breakpoints.h"
#include "debugger/target/control/host_target.h"
#include "debugger/target/control/memory.h"
#include "debugger/target/control/memory_map.h"
#include "debugger/target/control/registers.h"
#include "hardware/instruction_word.h"
#include "tests/support/coff/object_builder.h"
#include "tests/support/connected_target/connected_target.h"

#include <gmock/gmock.h>

namespace kaldran::debugger {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr WordAddress kPlace(0x2000);
constexpr std::uint16_t kRam = 3;

struct HostAccess : ::testing::Test, test::ConnectedTarget {};

TEST_F(HostAccess, TheFirstRowsAreTheProcessorsOwnRegisters)
{
    // The rows up to PC are all written, with a different value in each, before any is checked, so
    // a write that lands in another register shows up. IOF keeps only the bits of EEh.
    for (RegisterRow row = 0; row <= kRowPc; ++row) {
        EXPECT_EQ(reg_lookup(DasmRegNames[row]), row);
        ASSERT_TRUE(tgt_write_register(row, static_cast<std::uint32_t>(row + 1)));
    }
    for (unsigned row = 0; row <= kRowPc; ++row)
        EXPECT_EQ(machine.reg(row), (row + 1) & (row == kRegIof ? 0xEE : 0xFF)) << DasmRegNames[row];

    EXPECT_EQ(reg_lookup("Pc"), kRowPc);
    EXPECT_EQ(reg_lookup("R8"), std::nullopt);
    EXPECT_EQ(reg_lookup(""), std::nullopt);
    EXPECT_EQ(tgt_read_register(reg_table().size()), std::nullopt);
}

TEST_F(HostAccess, AFloatViewJoinsARegisterAndItsExponent)
{
    const RegisterRow f5 = reg_float_view(5, BasicType::Float);
    ASSERT_EQ(f5, reg_lookup("F5"));
    EXPECT_EQ(reg_float_view(5, BasicType::Int), 5U);

    dbg_shell().pending = 0;
    // The 40 bits are the exponent 03h and the mantissa 12345678h, whose last byte is the top byte
    // of the second word. R5 gets the mantissa and E5 the exponent.
    ASSERT_TRUE(tgt_write_register40(f5, {0x03123456, 0x78000000}));
    EXPECT_EQ(dbg_shell().pending, WIN_F_REGISTERS);
    EXPECT_EQ(tgt_read_register(5), 0x12345678U);
    EXPECT_EQ(tgt_read_register(reg_lookup("E5").value()), 3U);
    EXPECT_EQ(tgt_read_register(f5), 0x03123456U);
    EXPECT_EQ(tgt_read_register40(f5), (ExtendedWords{0x03123456, 0x78000000}));
}

TEST_F(HostAccess, ValuesAreExtendedAndOrderedByTheirType)
{
    machine.poke(kPlace, std::array{0x12348056U, 0xAABBCCDDU});
    // The byte at bit 8 is 80h, so Char gives FFFFFF80h and UnsignedChar 80h. A second word of 7
    // was left alone; a Float clears it, and a Double takes the second memory word first.
    const struct {
        std::uint32_t width;
        std::uint16_t offset;
        BasicType type;
        ExtendedWords expected;
    } cases[] = {
        {8, 8, BasicType::Char, {0xFFFFFF80, 7}},   {8, 8, BasicType::UnsignedChar, {0x80, 7}},
        {8, 0, BasicType::Enum, {0x56, 7}},         {32, 0, BasicType::Char, {0x12348056, 7}},
        {32, 0, BasicType::Float, {0x12348056, 0}}, {64, 0, BasicType::Double, {0xAABBCCDD, 0x12348056}},
    };
    for (const auto& [width, offset, type, expected] : cases) {
        ExtendedWords words{7, 7};
        ASSERT_TRUE(tgt_read_value({kPlace, 0, width, offset}, words, type));
        EXPECT_EQ(words, expected) << width << " bits at " << offset;
    }
    ExtendedWords words{1, 2};
    EXPECT_FALSE(tgt_read_value({kPlace, 0, 65}, words, BasicType::Struct));

    ASSERT_TRUE(tgt_write_value({kPlace, 0, 64}, words));
    // The 64-bit write put 2 at kPlace and 1 after it. Of FFh only the four bits of the field are
    // stored, which makes 2 into F2h.
    ASSERT_TRUE(tgt_write_value({kPlace, 0, 4, 4}, std::array{0xFFU}));
    EXPECT_THAT(machine.peek(kPlace, 2), ElementsAre(0xF2, 1));
    // 08000001h words are 2^32 + 32 bits. Cut to 32 bits, that would be a fill of one word, so the
    // check below looks for the old value.
    EXPECT_FALSE(tgt_fill_words(kPlace, 0x08000001, 9));
    EXPECT_EQ(machine.peek(kPlace), 0xF2U);
}

TEST_F(HostAccess, AFailedConnectionIsReportedAndNothingIsSentAfterIt)
{
    tgt_stop_emulator();
    dbg_options().io_base = 0x280;
    EXPECT_FALSE(tgt_start_emulator());
    EXPECT_TRUE(shell.maximized);
    EXPECT_EQ(shell.output,
              "\rInit error -1\rCANNOT INITIALIZE THE QUODB !!\r- Check I/O configuration\r\rType QUIT to exit");

    // From here on an access to the bus fails the test, so the requests below must be turned down
    // before they reach the board.
    bus.on_access = [](test::BusAccess&) { ADD_FAILURE(); };
    EXPECT_EQ(tgt_read_word(kPlace), std::nullopt);
    EXPECT_FALSE(tgt_write_register(0, 1));
    EXPECT_EQ(tgt_error_find(tgt_target()), nullptr);
}

TEST(TargetFlags, FollowTheWordOfOptionM)
{
    // m0 sets bit 4 and m1 clears it; v31 sets bit 0 and v30 clears it. The other bits keep their
    // values, and an unknown word changes nothing.
    const std::tuple<std::string_view, std::uint32_t, std::uint32_t> cases[] = {
        {"m0", 0x100, 0x110}, {"M1", 0x11, 0x01}, {"v31", 0, 0x01}, {"V30", 0x11, 0x10}, {"v32", 5, 5}, {"", 5, 5},
    };
    for (const auto& [word, before, after] : cases)
        EXPECT_EQ(tgt_parse_m_option(word, before), after) << word;
}

TEST_F(HostAccess, BreakpointsMarkTheirLinesUnlessTemporary)
{
    test::ObjectBuilder builder;
    builder.file("main.c");
    builder.begin_function({.name = "_main", .first_line = 10, .lines = {{2, 2}, {6, 3}}});
    builder.end_function();
    ASSERT_TRUE(load(builder.bytes()));
    const std::vector<int>& marked = sym_find_source_file("main.c")->breakpoint_lines;
    const WordAddress start(test::kTextStart);

    dbg_shell().pending = 0;
    ASSERT_TRUE(bp_set(start + 6, BP_TYPE_TEMP));
    EXPECT_EQ(dbg_shell().pending, 0U);
    EXPECT_FALSE(bp_set(start + 6, BP_TYPE_USER));
    ASSERT_TRUE(bp_set(start + 2, BP_TYPE_USER) && bp_set(start + 3, BP_TYPE_LINE));
    EXPECT_THAT(marked, ElementsAre(11, 11));

    bp_clear_temporary();
    EXPECT_TRUE(bp_clear_range(start, start + 3));
    EXPECT_THAT(marked, ElementsAre(11));
    EXPECT_FALSE(bp_any_in_range(start, start + 3));
    EXPECT_THAT(machine.peek(start + 2, 5), ElementsAre(kNopWord, kSwiWord, kNopWord, kNopWord, kNopWord));

    EXPECT_FALSE(bp_clear(start + 2));
    EXPECT_EQ(shell.errors, "\rSpecified breakpoint not found");
    EXPECT_TRUE(bp_clear_all());
    EXPECT_THAT(marked, IsEmpty());
}

TEST_F(HostAccess, ARefusedBreakpointLeavesNoEntry)
{
    EXPECT_FALSE(bp_set(WordAddress(0x400000), BP_TYPE_USER)); // no memory there
    // The table holds 200 entries; the one refused after them must leave its word in memory as it
    // was.
    for (std::uint32_t count = 0; count < 200; ++count)
        ASSERT_TRUE(bp_set(kPlace + count, BP_TYPE_USER));
    EXPECT_FALSE(bp_set(kPlace + 200, BP_TYPE_USER));
    EXPECT_EQ(shell.errors, "\rToo many breakpoints");
    EXPECT_EQ(machine.peek(kPlace + 200), 0U);
}

TEST_F(HostAccess, HostAndTargetKeepTheSameMap)
{
    map_enable(true);
    ASSERT_TRUE(map_add({kPlace, 0x800, kRam}));
    // An overlap is refused without a message. The two messages below belong to the length,
    // 08000000h words or 2^32 bits, and to the deletion, which needs the first address of an
    // entry.
    EXPECT_FALSE(map_add({kPlace + 1, 1, kRam}));
    EXPECT_FALSE(map_add({WordAddress(0), 0x08000000, kRam}));
    EXPECT_FALSE(map_delete(kPlace + 1, 0));
    EXPECT_EQ(shell.errors, "\rMap length too long\rSpecified map not found");

    tgt_stop_emulator();
    ASSERT_TRUE(tgt_start_emulator());
    // The restarted target interface has to be given the host's map again. The loop then asks both
    // sides about the words just inside and just outside each end: 1FFFh, 2000h, 27FFh and 2800h.
    map_send_to_target();
    for (const auto& [address, mapped] :
         {std::pair(kPlace - 1, false), {kPlace, true}, {kPlace + 0x7FF, true}, {kPlace + 0x800, false}}) {
        EXPECT_EQ(map_is_mapped(address, 0xFFFF), mapped);
        EXPECT_EQ(tgt_read_word(address).has_value(), mapped);
    }
    ASSERT_TRUE(map_delete(kPlace, 0));
    EXPECT_FALSE(map_is_mapped(kPlace, 0) || tgt_read_word(kPlace));
    map_enable(false);
    EXPECT_TRUE(map_is_mapped(kPlace, 0) && tgt_read_word(kPlace));
}

// Counts the requests of each code that reach the target interface's handlers.
std::array<int, kTargetCodeCount> requests_seen{};
TargetInterface counted_handlers{};

bool count_request(Target& target, TargetCode code, TargetRequest& request)
{
    ++requests_seen[code];
    return counted_handlers[code](target, code, request);
}

// Counts from its start to its end.
struct RequestCount {
    // The table is saved before it is overwritten. Only one counter may live at a time: a second
    // would save count_request as the real handler, which would then call itself without end.
    RequestCount()
    {
        requests_seen = {};
        counted_handlers = tgt_target().handlers;
        tgt_target().handlers.fill(count_request);
    }
    ~RequestCount() { tgt_target().handlers = counted_handlers; }
    RequestCount(const RequestCount&) = delete;
    RequestCount& operator=(const RequestCount&) = delete;
};

TEST_F(HostAccess, AReadAheadTakesTheWordsThatTheMapLetsBeReadInOneRequest)
{
    constexpr std::uint16_t kInputPort = 5;
    std::array<std::uint32_t, 16> words{};
    for (std::uint32_t i = 0; i < words.size(); ++i)
        words[i] = 0x1000 + i;
    machine.poke(kPlace, words);
    // The breakpoint replaces this word in memory, but the read-ahead must still give the
    // program's own word.
    ASSERT_TRUE(bp_set(kPlace + 3, BP_TYPE_USER));
    const auto read_all = [&] {
        std::vector<std::uint32_t> seen;
        const TgtReadAhead ahead(kPlace, words.size());
        for (std::uint32_t i = 0; i < words.size(); ++i)
            seen.push_back(tgt_read_word(kPlace + i).value_or(0));
        return seen;
    };

    {
        const RequestCount count;
        EXPECT_THAT(read_all(), ::testing::ElementsAreArray(words));
        EXPECT_EQ(requests_seen[TGT_READ_MEM], 1);
        EXPECT_EQ(requests_seen[TGT_READ_FIELD], 0);
    }

    // Only plain memory is read before it is asked for; ports, and words outside the map, when they are.
    map_enable(true);
    // Six words of memory, four of a port, three of memory, and three left unmapped: the two
    // stretches of memory take one request each, and the other seven words are asked for singly.
    ASSERT_TRUE(map_add({kPlace, 6, kRam}) && map_add({kPlace + 6, 4, kInputPort}) && map_add({kPlace + 10, 3, kRam}));
    {
        const RequestCount count;
        std::vector<std::uint32_t> expected(words.begin(), words.end());
        std::fill(expected.begin() + 13, expected.end(), 0);
        EXPECT_THAT(read_all(), ::testing::ElementsAreArray(expected));
        EXPECT_EQ(requests_seen[TGT_READ_MEM], 2);
        EXPECT_EQ(requests_seen[TGT_READ_FIELD], 4 + 3); // the port's words, and those outside the map
    }

    // A write drops the words held.
    const TgtReadAhead ahead(kPlace, words.size());
    ASSERT_TRUE(tgt_write_word(kPlace + 1, 77));
    EXPECT_EQ(tgt_read_word(kPlace + 1), 77U);
    map_enable(false);
}

TEST(MapAttributes, AreReadFromAnyNamesAndShownByTheShortest)
{
    // Names may be separated by bars or spaces and written in either case. The shown form has its
    // own order, so "sh tx" comes back as TX | SH.
    const std::tuple<std::string_view, std::uint16_t, std::string_view> cases[] = {
        {"ram", 0x0003, "RAM"},       {"R|W|EX", 0x000B, "R | W | EX"}, {"ROM | TX", 0x0201, "R | TX"},
        {"iport write", 7, "IOPORT"}, {"protect", 0, "PROTECT"},        {"sh tx", 0x0300, "TX | SH"},
    };
    for (const auto& [typed, attribute, shown] : cases) {
        EXPECT_EQ(map_parse_attribute(typed), attribute) << typed;
        EXPECT_EQ(map_attribute_text(attribute), shown);
    }
    // One unknown name spoils the whole text.
    EXPECT_EQ(map_parse_attribute("RAM|FAST"), std::nullopt);
}

} // namespace
} // namespace kaldran::debugger
