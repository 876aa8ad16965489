/*
 * Sends single requests through the target interface to a simulated board and checks what they
 * answer, what they leave in memory and registers, and what they put on the error stack. The tests
 * look from two sides: requests pass through the interface, while machine.peek, poke and reg reach
 * the board behind its back, which shows a cached or hidden value for what it is. Errors stay on
 * the stack until drain empties it, so a check on drain covers what has happened since the last
 * one. The helper put drains as well, so a test that expects a notice must send the write request
 * itself.
 */
#include "debugger/target/interface/paged_address.h"
#include "tests/debugger/target/target_rig.h"
#include "tests/support/console_capture.h"

#include <gmock/gmock.h>

namespace kaldran::debugger {
namespace {

using test::Words;
using testing::ElementsAre;
using testing::FieldsAre;

constexpr WordAddress kData(0x100);

struct TargetAccessTest : testing::Test, test::TargetRig {
    // The request counts its length in bits, so 16 words are sent as 512. A count of 0 is passed
    // on as it is, which lets a test offer an empty range.
    bool map(std::uint32_t first, std::uint32_t words, std::uint16_t attribute = 3)
    {
        return request(TGT_MAP_ADD, {.address = WordAddress(first), .length = words * 32, .attribute = attribute});
    }

    // The caller's variable is lent to the request as a buffer of one word: a read stores into it,
    // and a write takes its bits from it. Both offset and length count bits.
    bool field(TargetCode code, WordAddress address, std::uint16_t offset, std::uint32_t length, std::uint32_t& value)
    {
        return request(code, {.address = address, .bit_offset = offset, .length = length, .buffer = {&value, 1}});
    }

    // Throws when the read is refused, so a test that expects a refusal has to call field.
    std::uint32_t read_field(WordAddress address, std::uint16_t offset = 0, std::uint32_t length = 32)
    {
        std::uint32_t value = 0;
        must(field(TGT_READ_FIELD, address, offset, length, value));
        return value;
    }

    void jam_controller()
    {
        // The conditional is evaluated before the |=, so an access to 0x642 gets bit 15 forced on
        // and the others are ORed with 0. The hook stays in force until on_access is cleared.
        bus.on_access = [](test::BusAccess& access) { access.value |= access.address == 0x240 + 0x402 ? 0x8000 : 0; };
    }
};

TEST_F(TargetAccessTest, ExtendedRegistersTravelAsTwoWordsAndRaiseNoNotice)
{
    // Number 114 reaches registers 14 and 15 as one value. The top byte of the first word, 0x85,
    // belongs to register 15. Its other 24 bits and the top byte of the second word make up
    // register 14: 0x123456 and 0x78 give 0x12345678.
    Words value = {0x85123456, 0x78000000};
    ASSERT_TRUE(request(TGT_WRITE_REG, {.first_register = 114, .buffer = value}));
    EXPECT_EQ(drain_code(), 0);
    EXPECT_EQ(get(14), 0x12345678U);
    EXPECT_EQ(get(15), 0x85U);

    Words back(2);
    ASSERT_TRUE(request(TGT_READ_REG, {.first_register = 114, .buffer = back}));
    EXPECT_EQ(back, value);
    // The same write under the plain number 14 succeeds too, but leaves a notice that carries the
    // register number in its address field.
    ASSERT_TRUE(request(TGT_WRITE_REG, {.first_register = 14, .buffer = value}));
    EXPECT_THAT(drain(), FieldsAre(TargetErrorCode::RegisterWritten, TGT_ERRC_NOTICE, 6, 14U));
}

TEST_F(TargetAccessTest, KnowsItsRegisterNumbers)
{
    Words value(2);
    for (const std::uint16_t number : std::array<std::uint16_t, 4>{44, 99, 115, 202}) {
        EXPECT_FALSE(request(TGT_READ_REG, {.first_register = number, .buffer = value}));
        EXPECT_THAT(drain(), FieldsAre(TargetErrorCode::InvalidRegister, TGT_ERRC_REGISTER, 5, number));
    }
    // Register 201 reads 1000 before anything has been written to it, and then keeps what it is
    // given. A write to 200 is accepted, since put would throw otherwise, yet it reads back as 0.
    EXPECT_EQ(get(201), 1000U);
    put(201, 5);
    put(200, 6);
    EXPECT_EQ(get(201), 5U);
    EXPECT_EQ(get(200), 0U);
}

TEST_F(TargetAccessTest, CachesLastOnlyFromOneReadToTheNextOfItsKind)
{
    ASSERT_TRUE(map(0x100, 16) && map(0x200, 16, 7));
    // The first read may fill the cache. The poke then changes the second word without the
    // interface knowing, so a read that differs from the machine came from the cache. A status
    // drops the cache: the one before the last read makes that read true, and the one after it
    // gives the next case a clean start.
    const auto is_cached = [&](WordAddress first, WordAddress second) {
        read_field(first);
        machine.poke(second, machine.peek(second) + 1);
        const bool cached = read_field(second) != machine.peek(second);
        status();
        EXPECT_EQ(read_field(second), machine.peek(second));
        status();
        return cached;
    };
    // A read fetches eight words from its own address on: 0x108 brings in 0x10F, but 0x100 does
    // not bring in 0x108. From 0x109 the eight would run past the entry's last word, 0x10F, so not
    // even 0x10A is cached.
    EXPECT_TRUE(is_cached(kData + 8, kData + 15));
    EXPECT_FALSE(is_cached(kData, kData + 8));
    EXPECT_FALSE(is_cached(kData + 9, kData + 10));                  // too near the end of the entry
    EXPECT_FALSE(is_cached(WordAddress(0x200), WordAddress(0x200))); // a port

    get(kScanR0);
    // Reading R0 has fetched BK along with it, so BK still reads 0 after the machine has changed
    // it to 7, until a status drops the cached registers.
    machine.reg(kRegBk) = 7;
    EXPECT_EQ(get(kScanBk), 0U);
    status();
    EXPECT_EQ(get(kScanBk), 7U);
}

TEST_F(TargetAccessTest, FieldsMaySpanTwoWords)
{
    write(kData, {0xA1111111, 0x2222222B});
    // Bits are numbered from the low end, and the second word supplies the high part. Offset 28
    // takes the top digit A of the first word as the low digit and the bottom digit B of the
    // second as the high one, which gives 0xBA.
    EXPECT_EQ(read_field(kData, 28, 8), 0xBAU);
    EXPECT_EQ(read_field(kData, 16, 32), 0x222BA111U);
    EXPECT_EQ(read_field(kData, 31, 1), 1U);

    // The bits above the field length must not leak into memory. Eight bits at 28 put D on top of
    // the first word and C at the bottom of the second; four bits at 4 put another D into the
    // first.
    std::uint32_t value = 0xFFFFFFCD;
    ASSERT_TRUE(field(TGT_WRITE_FIELD, kData, 28, 8, value) && field(TGT_WRITE_FIELD, kData, 4, 4, value));
    EXPECT_THAT(read(kData, 2), ElementsAre(0xD11111D1, 0x2222222C));
    // An offset may run from 0 to 31 and a length may not exceed 32.
    EXPECT_FALSE(field(TGT_READ_FIELD, kData, 32, 1, value));
    EXPECT_FALSE(field(TGT_WRITE_FIELD, kData, 0, 33, value));
}

TEST_F(TargetAccessTest, TheMapDecidesWhatMayBeTouched)
{
    tgt_set_options(target, TGT_OPT_MAP_CHECK, true);
    ASSERT_TRUE(map(0x100, 4, 0x201) && map(0x104, 4));
    Words words(2);
    // The record is passed directly because request takes a copy, and the attribute that the
    // interface writes into it would be lost. The two words, 0x102 and 0x103, are the last ones of
    // the first entry.
    TargetRequest record{.address = kData + 2, .length = 64, .buffer = words};
    EXPECT_TRUE(tgt_request(target, TGT_READ_MEM, record));
    EXPECT_EQ(record.attribute, 0x201);

    EXPECT_FALSE(transfer(TGT_WRITE_MEM, kData, words));
    EXPECT_FALSE(set_bp(kData));
    EXPECT_FALSE(transfer(TGT_READ_MEM, kData + 3, words)); // no one entry covers it
    EXPECT_THAT(drain(), FieldsAre(TargetErrorCode::OutsideMap, TGT_ERRC_MAP, 0, 0x103U));

    EXPECT_TRUE(transfer(TGT_WRITE_MEM, kData + 6, words));
    // An entry is deleted by its first address. 0x105 lies inside the second entry but does not
    // start it, so nothing is removed.
    EXPECT_FALSE(request(TGT_MAP_DELETE, {.address = kData + 5}));
    EXPECT_TRUE(request(TGT_MAP_DELETE, {.address = kData + 4}));
    EXPECT_FALSE(transfer(TGT_WRITE_MEM, kData + 6, words));
    EXPECT_TRUE(request(TGT_MAP_RESET));
    EXPECT_FALSE(transfer(TGT_READ_MEM, kData, words));
}

TEST_F(TargetAccessTest, TheMapRefusesReservedRangesAndRepeats)
{
    // The order of the rows matters: 0x804000 with 0x2000 words is accepted and stays in the map,
    // so 0x805FFF, its last word, is then refused as a repeat. With another attribute the same
    // word is accepted. The rows that start at 0xFFFFFF show that the map ends there, and
    // 0xFFFFFFFF with two words would wrap around in 32 bits.
    const std::tuple<std::uint32_t, std::uint32_t, std::uint16_t, int> cases[] = {
        {0x7FFFFF, 2, 3, -2053},   {0x803FFF, 1, 3, -2053}, {0x805000, 0x4000, 3, -2053}, {0xFFFFFF, 2, 3, -2053},
        {0xFFFFFFFF, 2, 3, -2053}, {0x10, 0, 3, -2053},     {0x804000, 0x2000, 3, 0},     {0x805FFF, 1, 3, -2052},
        {0x805FFF, 1, 1, 0},       {0xFFFFFF, 1, 3, 0},
    };
    for (const auto& [first, words, attribute, code] : cases) {
        EXPECT_EQ(map(first, words, attribute), code == 0);
        EXPECT_EQ(drain_code(), code) << std::hex << first;
    }
}

TEST_F(TargetAccessTest, TheTablesAndTheErrorStackHaveLimits)
{
    // The map holds 1000 entries, and adjoining ones with equal attributes still count separately.
    // The breakpoint table is full after 500.
    for (std::uint32_t i = 0; i < 1000; ++i)
        ASSERT_TRUE(map(i, 1) && (i >= 500 || set_bp(kData + i)));
    EXPECT_FALSE(map(1000, 1));
    EXPECT_EQ(drain_code(), -2050);
    EXPECT_FALSE(set_bp(kData + 500));
    EXPECT_EQ(drain_code(), -2040);

    // The stack is empty here and takes 60 errors. The 61st is dropped, so the newest entry is the
    // one for address 60.
    for (std::uint32_t i = 1; i <= 61; ++i)
        EXPECT_FALSE(clear_bp(WordAddress(i)));
    EXPECT_EQ(tgt_error_find(target, TGT_READ_MEM), nullptr);
    EXPECT_EQ(tgt_error_find(target, kAnyRequest, TGT_ERRC_MAP), nullptr);
    EXPECT_EQ(tgt_error_find(target, TGT_CLEAR_BP, TGT_ERRC_BREAKPOINT), &target.errors.back());
    EXPECT_THAT(drain(), FieldsAre(TargetErrorCode::NoBreakpoint, TGT_ERRC_BREAKPOINT, 8, 60U));
}

TEST_F(TargetAccessTest, BreakpointsAreHiddenFromReadsAndSurviveWrites)
{
    write(kData, {1, 2, 3});
    ASSERT_TRUE(set_bp(kData + 1));
    for (const auto& [code, word] : {std::pair(TGT_WRITE_MEM, 20U), {TGT_WRITE_BLOCK, 30U}, {TGT_FILL_MEM, 40U}}) {
        write(kData, {word, word, word}, code);
        EXPECT_EQ(read(kData, 3), Words(3, word));
        EXPECT_EQ(read(kData, 3, TGT_READ_BLOCK), Words(3, word));
        EXPECT_EQ(read_field(kData + 1), word);
        // Memory holds the trap word while the reads above answer the program's word. The writes
        // therefore have to change the saved word and leave the trap standing.
        EXPECT_THAT(machine.peek(kData, 3), ElementsAre(word, 0x66000000, word));
    }
    // The field changes the saved word too: 40 is 0x28, and F in bits 8 to 11 makes it 0xF28,
    // which reaches memory when the breakpoint is cleared.
    std::uint32_t value = 0xF;
    ASSERT_TRUE(field(TGT_WRITE_FIELD, kData + 1, 8, 4, value));

    // Addresses count in their low 24 bits, so 0x1000101 names the word 0x101, which already has a
    // breakpoint.
    for (const std::uint32_t same_word : {0x101, 0x1000101}) {
        EXPECT_FALSE(set_bp(WordAddress(same_word)));
        EXPECT_EQ(drain_code(), -2041);
    }
    ASSERT_TRUE(clear_bp(kData + 1));
    EXPECT_EQ(machine.peek(kData + 1), 0xF28U);
}

TEST_F(TargetAccessTest, ATrapWordThatDoesNotVerifyIsReported)
{
    EXPECT_FALSE(set_bp(WordAddress(0x400000)));
    EXPECT_THAT(drain(), FieldsAre(TargetErrorCode::TrapNotVerified, TGT_ERRC_BREAKPOINT, 7, 0x400000U));

    ASSERT_TRUE(set_bp(kData) && set_bp(kData + 1) && set_bp(kData + 2));
    machine.poke(kData + 1, 0xBEEF);
    Words words(3);
    EXPECT_FALSE(transfer(TGT_READ_BLOCK, kData, words));
    EXPECT_EQ(machine.peek(kData), 0x66000000U);
    // Clearing goes on past the trap that has been overwritten: its neighbours get their words
    // back, and 0xBEEF is left alone. The damaged breakpoint is forgotten as well, so a second
    // clear succeeds.
    EXPECT_FALSE(request(TGT_CLEAR_ALL_BP));
    EXPECT_EQ(drain().address, 0x101U);
    EXPECT_THAT(machine.peek(kData, 3), ElementsAre(0, 0xBEEF, 0));
    EXPECT_TRUE(request(TGT_CLEAR_ALL_BP));
}

TEST_F(TargetAccessTest, WritesEmptyTheCacheSegmentsThatTheyTouch)
{
    // The two flags start as 1 and 2, so their OR tells which were reset: 3 means neither, 2 the
    // first, 0 both. The write covers two words, so 0xFF still touches the segment at 0x100, and
    // 0x11F touches both.
    const auto flags_after_write = [&](std::uint32_t st, WordAddress address) {
        for (const auto& [number, value] :
             {std::pair(kScanSt, st), {kScanSa0, 0x100}, {kScanSa1, 0x120}, {kScanPf0, 1}, {kScanPf1, 2}})
            put(number, value);
        write(address, {0, 0});
        return get(kScanPf0) | get(kScanPf1);
    };
    EXPECT_EQ(flags_after_write(0x800, WordAddress(0xFF)), 2U);
    EXPECT_EQ(flags_after_write(0x800, WordAddress(0x11F)), 0U);
    EXPECT_EQ(flags_after_write(0x800, WordAddress(0x140)), 3U);
    // With bit 0x400 set in ST, or with 0x800 clear, the flags stay as they are even though the
    // write hits the first segment.
    EXPECT_EQ(flags_after_write(0xC00, kData), 3U);
    EXPECT_EQ(flags_after_write(0, kData), 3U);
}

TEST_F(TargetAccessTest, AWriteInsideThePeripheralsRaisesANotice)
{
    write(WordAddress(0x8080A4), {1, 2});
    EXPECT_EQ(drain_code(), 0);
    // The notice depends on the first word written: 0x8080A3 raises it, while a write from
    // 0x8080A4 on does not.
    write(WordAddress(0x8080A3), {1, 2});
    EXPECT_THAT(drain(), FieldsAre(TargetErrorCode::PeripheralWritten, TGT_ERRC_NOTICE, 1, 0x8080A3U));
}

TEST_F(TargetAccessTest, ABusyControllerBlocksTheInterfaceUntilTheStackIsDrained)
{
    const test::FastTicks ticks;
    write(kData, {5});
    ASSERT_TRUE(set_bp(kData));
    jam_controller();
    EXPECT_FALSE(request(TGT_CLEAR_ALL_BP));
    // The bus works again, but the fatal error on the stack still blocks requests, and the refused
    // status adds no second entry. Once the stack is drained, the breakpoint is still known, so
    // the clear can be repeated and brings back the 5.
    bus.on_access = nullptr;
    EXPECT_FALSE(request(TGT_STATUS));
    EXPECT_EQ(target.errors.size(), 1U);
    EXPECT_THAT(drain(), FieldsAre(TargetErrorCode::ScanFailed, TGT_ERRC_FATAL | TGT_ERRC_BREAKPOINT, 9, 0U));

    EXPECT_TRUE(request(TGT_CLEAR_ALL_BP));
    EXPECT_EQ(machine.peek(kData), 5U);

    jam_controller();
    // On a jammed bus the status request still succeeds and answers 0x810. The first halt is
    // accepted, and the second one is refused.
    EXPECT_EQ(status(), 0x810U);
    EXPECT_TRUE(tgt_request(target, TGT_HALT));
    EXPECT_FALSE(request(TGT_HALT));
    EXPECT_EQ(drain_code(), -2062);
}

TEST_F(TargetAccessTest, ConnectingFailsWhereNoControllerAnswers)
{
    const test::FastTicks ticks;
    Target other;
    EXPECT_FALSE(tgt_request(other, TGT_SET_EMU_MODE));
    EXPECT_EQ(other.errors.back().code, TargetErrorCode::Disabled);
    EXPECT_FALSE(tgt_connect(other, bus, {.io_base = 0x280}));
    EXPECT_THAT(other.current_error, FieldsAre(TargetErrorCode::ScanFailed, TGT_ERRC_FATAL | TGT_ERRC_CONNECT, 0, 0U));
    EXPECT_EQ(other.errors.size(), 1U);

    // After a failed connect and a disconnect, the same object can be connected again and takes
    // requests.
    tgt_disconnect(other);
    EXPECT_TRUE(tgt_connect(other, bus, {}));
    EXPECT_TRUE(tgt_request(other, TGT_SET_EMU_MODE));
    EXPECT_FALSE(tgt_request(other, TGT_RUN_CYCLES));
}

TEST_F(TargetAccessTest, AddressesArePagedOnlyWhilePagingIsOn)
{
    put(0, 0x1200);
    PagedAddress high{WordAddress(0x8001)};
    EXPECT_FALSE(addr_is_paged(target, high.address, 0));
    EXPECT_EQ(addr_read_page(target, 0), 0);
    // Page 0xFFFF asks for the current page. While paging is off it comes back unchanged; below,
    // with 0x3400 in force, it becomes 0x34FF. A definite page such as 7 is kept.
    EXPECT_EQ(addr_with_page(target, high.address, 0xFFFF).page, 0xFFFF);
    EXPECT_EQ(addr_format(target, high), std::nullopt);

    target.paging = {.on = true, .program = true};
    PagedAddress low{WordAddress(0x7FFF)};
    EXPECT_FALSE(addr_is_paged(target, high.address, 1));
    EXPECT_EQ(addr_format(target, low), "     007fff ");
    // The text is the address followed by the page: 8001, then 12ff, which is 0x1200 from register
    // 0 with its low byte filled with ones. The address 0x7FFF gets blanks instead of a page.
    EXPECT_EQ(addr_format(target, high), "800112ff ");
    EXPECT_TRUE(addr_write_page(target, 0x3400, 0));
    EXPECT_EQ(addr_with_page(target, high.address, 0xFFFF).page, 0x34FF);
    EXPECT_EQ(addr_with_page(target, high.address, 7).page, 7);
}

} // namespace
} // namespace kaldran::debugger
