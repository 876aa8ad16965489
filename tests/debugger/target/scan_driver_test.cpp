/*
 * Checks the scan driver against a simulated machine: requests go through scan_request over a bus
 * that can log and alter port accesses, and come back as status codes, device memory and
 * registers. The fixture opens a device before its tests and records the port writes that follow,
 * while helpers move words in and out of device memory. Scatter results are held against a plain
 * bit-at-a-time reference, port traffic against literal lists. Two later tests give the same
 * requests to two machines whose ports are reached differently and compare what is left behind.
 * Device and machine state carry over between requests inside a test, so their order matters.
 */
#include "debugger/target/scan/block_ports.h"
#include "debugger/target/scan/scan_driver.h"
#include "hardware/scan_path.h"
#include "tests/support/console_capture.h"
#include "tests/support/machine/faulty_bus.h"
#include "tests/support/machine/test_machine.h"

#include <bit>
#include <cstring>
#include <random>
#include <set>
#include <string_view>
#include <tuple>

#include <gmock/gmock.h>

namespace kaldran::debugger {
namespace {

using testing::ElementsAre;
using Halves = std::vector<std::uint16_t>;
using Write = std::pair<unsigned, unsigned>; // port offset, value

constexpr Port kBase = 0x240;
constexpr std::uint16_t kIn = 0x300, kOut = 0x600, kInAndOut = 0x700;

struct ScanDriverTest : testing::Test {
    test::TestMachine machine{"31"};
    test::FaultyBus bus{machine.bus()};
    ScanDevice device;
    std::vector<Write> writes;
    // Gets the value of each logged port read by reference, so a test can replace it to fake a
    // controller's answer. The default leaves it alone.
    std::function<void(unsigned offset, std::uint32_t& value)> spoil_read = [](unsigned, std::uint32_t&) {};

    void SetUp() override
    {
        ASSERT_EQ(scan_open(device, bus, kBase), ScanStatus::Ok);
        // Installed after scan_open, so the accesses that open the device stay out of the log and
        // a test's list begins with its own requests.
        bus.on_access = [this](test::BusAccess& access) {
            const unsigned offset = access.address - kBase;
            // Writes of 0x6044 and 0x6040 to offset 20 are left out of the log. They go with
            // polling, whose length an exact list of writes could not fix.
            if (access.operation == test::BusOperation::PortIn)
                spoil_read(offset, access.value);
            else if (offset != 20 || (access.value != 0x6044 && access.value != 0x6040))
                writes.emplace_back(offset, access.value);
        };
    }

    // Takes the request by value, so what the driver writes back into its fields is lost here. A
    // test that needs them calls scan_request itself.
    int call(ScanCode code, ScanRequest request) { return static_cast<int>(scan_request(device, code, request)); }

    // Input and answer share one buffer, a local copy that is returned, so the caller's vector
    // stays as it was. It must be large enough for the request; the default holds one word.
    Halves ask(ScanCode code, ScanRequest request, Halves buffer = {0})
    {
        request.buffer = buffer;
        EXPECT_EQ(call(code, request), 0);
        return buffer;
    }

    void download(std::uint32_t offset, const Halves& words)
    {
        ask(SCAN_DOWNLOAD, {.count = static_cast<std::uint32_t>(words.size()), .destination = offset}, words);
    }

    Halves upload(std::uint32_t offset, std::uint32_t count)
    {
        return ask(SCAN_UPLOAD, {.count = count, .source = offset}, Halves(count));
    }

    unsigned port(std::uint16_t offset) { return ask(SCAN_READ_PORT, {.port = offset})[0]; }
};

TEST_F(ScanDriverTest, KeepsOneDevice)
{
    EXPECT_EQ(scan_open(device, bus, kBase), ScanStatus::AlreadyOpen);
    EXPECT_EQ(scan_open(device, bus, 0x280), ScanStatus::NoFreeDevice);
    EXPECT_EQ(call(ScanCode{28}, {}), -110);
    for (const int code : {16, 24, 25, 26, 27})
        EXPECT_EQ(call(static_cast<ScanCode>(code), {}), -111);

    // Refused although the device is open, and without closing it: the plain close after it still
    // answers Ok.
    EXPECT_EQ(scan_close(device, 1), ScanStatus::CloseOfClosed);
    EXPECT_EQ(scan_close(device), ScanStatus::Ok);
    EXPECT_EQ(scan_close(device), ScanStatus::CloseOfClosed);
    EXPECT_EQ(call(SCAN_INIT, {}), -112);
}

TEST_F(ScanDriverTest, RefusesAControllerOfRevision2)
{
    EXPECT_EQ(scan_read_revision(bus, kBase), 1);
    // Changes just the reads at 0x406, after the untouched port has shown revision 1. A second
    // device is used because the fixture's own is already open and would be refused for that.
    spoil_read = [](unsigned offset, std::uint32_t& value) { value = offset == 0x406 ? 0xFFF2 : value; };
    ScanDevice other;
    EXPECT_EQ(scan_open(other, bus, kBase), ScanStatus::NoMemory);
    EXPECT_FALSE(other.is_open());
}

TEST_F(ScanDriverTest, AllocatesAllButTheLastWord)
{
    Halves offset(2);
    EXPECT_EQ(call(SCAN_ALLOC, {.count = 20000, .buffer = offset}), -120);
    EXPECT_THAT(ask(SCAN_ALLOC, {.count = 100}, offset), ElementsAre(0, 0));
    // With 100 words taken, 100 + 0xFFFFFFFF wraps to 99 in 32 bits, so a check on the plain sum
    // would accept this.
    EXPECT_EQ(call(SCAN_ALLOC, {.count = 0xFFFFFFFF, .buffer = offset}), -120);

    // A count of zero allocates nothing and asks instead: the buffer gets the next free offset,
    // low half first, and count is overwritten with the words left, 20000 - 1 - 100 = 19899.
    ScanRequest query{.buffer = offset};
    EXPECT_EQ(scan_request(device, SCAN_ALLOC, query), ScanStatus::Ok);
    EXPECT_THAT(offset, ElementsAre(100, 0));
    EXPECT_EQ(query.count, 19899U);

    EXPECT_EQ(call(SCAN_FREE, {.count = 1}), -121);
    EXPECT_EQ(call(SCAN_FREE, {}), 0);
    EXPECT_THAT(ask(SCAN_ALLOC, {.count = 19999}, offset), ElementsAre(0, 0));
}

TEST_F(ScanDriverTest, FillsCopiesAndComparesVectors)
{
    download(10, {1, 2, 3, 4});
    // The ranges overlap, here upwards and in the next copy downwards. Copying word after word
    // from the front would spread the 1 and give 1, 1, 1, 1.
    EXPECT_EQ(call(SCAN_COPY, {.count = 3, .source = 10, .destination = 11}), 0);
    EXPECT_THAT(upload(10, 4), ElementsAre(1, 1, 2, 3));
    EXPECT_EQ(call(SCAN_COPY, {.count = 3, .source = 11, .destination = 10}), 0);
    ask(SCAN_FILL, {.count = 2, .destination = 13}, {0xF0});
    EXPECT_THAT(upload(10, 6), ElementsAre(1, 2, 3, 0xF0, 0xF0, 0));

    download(20, {0x11, 0x03});
    // A destination word gets (source ^ operand) & mask: (1 ^ 0x11) & 0xF0 = 0x10, then (2 ^ 0x03)
    // & 0xF0 = 0. With 0x0F as first operand the difference, 0x0E, lies outside the mask and the
    // answer becomes 0.
    const ScanRequest compare{.count = 2, .source = 10, .destination = 30, .mask = 13, .operand = 20};
    EXPECT_THAT(ask(SCAN_COMPARE, compare), ElementsAre(1));
    EXPECT_THAT(upload(30, 2), ElementsAre(0x10, 0));
    download(20, {0x0F});
    EXPECT_THAT(ask(SCAN_COMPARE, compare), ElementsAre(0));
}

TEST_F(ScanDriverTest, ScattersSingleBits)
{
    download(0, {0x0002, 0x0000, 0x8000, 0x0004}); // source, then destination
    download(10, {0, 1, 0});
    download(20, {0, 13, 17});
    // The sources are bits 1, 2 and 1 of word 0, with the values 1, 0, 1. Counted from word 2, bit
    // 2, the targets are bit 2 of word 2, bit 15 of word 2 and bit 3 of word 3. The middle copy
    // clears a bit that was set, so 0x8000 becomes 0x0004.
    EXPECT_EQ(call(SCAN_SCATTER_BITS, {.count = 3,
                                       .destination = 2,
                                       .source_table = 10,
                                       .destination_table = 20,
                                       .source_bit = 1,
                                       .destination_bit = 2}),
              0);
    EXPECT_THAT(upload(2, 2), ElementsAre(0x0004, 0x000C));
}

// Both ends are included, in whichever direction leads from first to last. Storing before testing
// for the end makes equal ends give one entry.
Halves positions(unsigned first, unsigned last)
{
    Halves table;
    for (int step = first <= last ? 1 : -1, position = static_cast<int>(first);; position += step) {
        table.push_back(static_cast<std::uint16_t>(position));
        if (position == static_cast<int>(last))
            return table;
    }
}

// Runs of positions that count up or down together. The rows share their tables' places, so each finds the tables of
// the row before it there first.
TEST_F(ScanDriverTest, ScattersRunsOfBitsAsOneBitAfterAnother)
{
    // In the overlapping rows the order of the copies decides the result. For "reads what it
    // wrote", bit 0 goes to bit 1, which goes to bit 2 and so on, giving 0x1F; moving the run as a
    // block would give 0x3. For "onto itself, reversed", bit 0 sets bit 3 and the last copy reads
    // it back, giving 0x9 instead of 0x8.
    const struct {
        const char* name;
        Halves before;
        Halves from;
        Halves to;
        Halves after;
    } rows[] = {
        {"across words",
         {0xB000, 0x4, 0x0FFF, 0xFFF0},
         positions(12, 19),
         positions(44, 51),
         {0xB000, 0x4, 0xBFFF, 0xFFF4}},
        {"both down",
         {0xB000, 0x4, 0x0FFF, 0xFFF0},
         positions(19, 12),
         positions(51, 44),
         {0xB000, 0x4, 0xBFFF, 0xFFF4}},
        {"up into down",
         {0xB000, 0x4, 0x0FFF, 0xFFF0},
         positions(12, 19),
         positions(51, 44),
         {0xB000, 0x4, 0x2FFF, 0xFFFD}},
        {"ends inside a word", {0x8423, 0xF, 0, 0}, positions(0, 19), positions(40, 59), {0x8423, 0xF, 0x2300, 0x0F84}},
        {"ends inside a word, reversed",
         {0x8423, 0xF, 0, 0},
         positions(0, 19),
         positions(59, 40),
         {0x8423, 0xF, 0x1F00, 0x0C42}},
        {"reads what it wrote", {0x1, 0, 0, 0}, positions(0, 3), positions(1, 4), {0x1F, 0, 0, 0}},
        {"writes what it read", {0x12, 0, 0, 0}, positions(1, 4), positions(0, 3), {0x19, 0, 0, 0}},
        {"onto itself, reversed", {0x1, 0, 0, 0}, positions(0, 3), positions(3, 0), {0x9, 0, 0, 0}},
        {"reads what a run before wrote", {0x3, 0, 0, 0}, {0, 1, 4}, {4, 5, 12}, {0x1033, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        download(0, row.before);
        download(100, row.from);
        download(200, row.to);
        const auto count = static_cast<std::uint32_t>(row.from.size());
        // With bases and bit offsets at zero, table entries are bit numbers from word 0: 44 is bit
        // 12 of word 2.
        EXPECT_EQ(call(SCAN_SCATTER_BITS, {.count = count, .source_table = 100, .destination_table = 200}), 0);
        EXPECT_EQ(upload(0, 4), row.after) << row.name;
    }
}

TEST_F(ScanDriverTest, ATableThatTheScatterWritesIsReadAsItChanges)
{
    download(0, {0x3});
    download(10, {0, 1});
    download(20, {16, 6}); // the first bit goes to bit 0 of the second entry
    // Bit 0 goes to entry 16, which is bit 0 of word 21, and turns the second entry from 6 into 7.
    // Bit 1 then lands on bit 7 of word 20: 0x10 | 0x80 = 0x90. An entry read ahead of time would
    // give 0x50.
    EXPECT_EQ(call(SCAN_SCATTER_BITS, {.count = 2, .destination = 20, .source_table = 10, .destination_table = 20}), 0);
    EXPECT_THAT(upload(20, 2), ElementsAre(0x90, 7));
}

// The Part's own words: bit after bit, each from where the tables say at the moment it is copied.
void scatter_one_by_one(Halves& memory, const ScanRequest& request)
{
    // Nothing here is checked against the size of memory, so the caller has to keep the tables and
    // both positions inside it.
    for (std::uint32_t i = 0; i < request.count; ++i) {
        // A bit address: source 1, source_bit 3 and a table entry of 40 give 3 + 16 + 40 = 59, bit
        // 11 of word 3.
        const std::uint32_t source = request.source_bit + 16 * request.source + memory[request.source_table + i];
        const std::uint32_t destination =
            request.destination_bit + 16 * request.destination + memory[request.destination_table + i];
        const unsigned bit = memory[source / 16] >> source % 16 & 1U;
        std::uint16_t& word = memory[destination / 16];
        word = static_cast<std::uint16_t>((word & ~(1U << destination % 16)) | bit << destination % 16);
    }
}

TEST_F(ScanDriverTest, ScattersAsTheBitsWouldOneByOne)
{
    // The fixed seed repeats the same trials on each run, so a reported trial number can be
    // reproduced.
    std::mt19937 random(16);
    const auto below = [&](unsigned limit) { return static_cast<unsigned>(random() % limit); };
    for (int trial = 0; trial < 300; ++trial) {
        Halves from;
        Halves to;
        while (from.size() < 100) {
            const int from_step = below(2) != 0 ? 1 : -1;
            const int to_step = below(2) != 0 ? 1 : -1;
            const unsigned length = 1 + below(40);
            // Starting at 40 or above keeps a run that counts down 39 steps from passing below 1.
            // The highest entry is 439 + 39 = 478; one word of base and a bit offset of 15 make it
            // 509, in word 31. The scatter thus stays inside the 64 random words and clear of the
            // tables at 1000 and 2000.
            const int from_first = 40 + static_cast<int>(below(400));
            const int to_first = 40 + static_cast<int>(below(400));
            for (unsigned i = 0; i < length; ++i) {
                from.push_back(static_cast<std::uint16_t>(from_first + from_step * static_cast<int>(i)));
                to.push_back(static_cast<std::uint16_t>(to_first + to_step * static_cast<int>(i)));
            }
        }
        Halves data(64);
        for (std::uint16_t& word : data)
            word = static_cast<std::uint16_t>(random());
        download(0, data);
        download(1000, from);
        download(2000, to);
        const ScanRequest request{.count = static_cast<std::uint32_t>(below(static_cast<unsigned>(from.size())) + 1),
                                  .source = below(2),
                                  .destination = below(2),
                                  .source_table = 1000,
                                  .destination_table = 2000,
                                  .source_bit = static_cast<std::uint16_t>(below(16)),
                                  .destination_bit = static_cast<std::uint16_t>(below(16))};
        // Copied before the request and compared as a whole after it, so a write outside the
        // targets fails the trial too.
        Halves expected = device.memory;
        scatter_one_by_one(expected, request);
        ASSERT_EQ(call(SCAN_SCATTER_BITS, request), 0);
        ASSERT_EQ(device.memory, expected) << trial;
    }
}

TEST_F(ScanDriverTest, RefusesWhatLiesOutsideTheEmulatorMemory)
{
    // Words 1 and 2 are the destination table, 0 and 32, of one case below. From word 19998, entry
    // 32 leads to word 20000, past the end, while entry 0 is in range. Its copy would change word
    // 19998, so the refusal has to come before the first bit moves.
    download(0, {1, 0, 32});
    const Halves before = device.memory;
    Halves buffer(4, 0xFFFF);
    // Some cases wrap in 32 bits: 2 + 0xFFFFFFFF becomes 1, and 0x10000000 words of 16 bits become
    // bit 0. The 17-bit shifts need two words, the second of them at 20000.
    const std::pair<ScanCode, ScanRequest> cases[] = {
        {SCAN_UPLOAD, {.count = 2, .source = 19999}},
        {SCAN_DOWNLOAD, {.count = 2, .destination = 0xFFFFFFFF}},
        {SCAN_FILL, {.count = 0xFFFFFFFF, .destination = 2}},
        {SCAN_COPY, {.count = 2, .destination = 19999}},
        {SCAN_COMPARE, {.count = 2, .mask = 19999}},
        {SCAN_SCATTER_BITS, {.count = 2, .source_table = 19999}},
        {SCAN_SCATTER_BITS, {.count = 2, .destination = 19998, .source_table = 5, .destination_table = 1}},
        {SCAN_SCATTER_BITS, {.count = 1, .source = 0x10000000}},
        {SCAN_SHIFT, {.path = 2, .mode = kIn, .count = 17, .source = 19999}},
        {SCAN_SHIFT, {.path = 2, .mode = kOut, .count = 17, .destination = 19999}},
    };
    for (auto [code, request] : cases) {
        request.buffer = buffer;
        EXPECT_EQ(call(code, request), -120) << code;
    }
    // The device range fits here and the host buffer is too short, 4 words for 5, hence -110 and
    // not -120.
    EXPECT_EQ(call(SCAN_UPLOAD, {.count = 5, .buffer = buffer}), -110);
    EXPECT_EQ(device.memory, before);
    EXPECT_THAT(writes, testing::IsEmpty());
}

TEST_F(ScanDriverTest, ProgramsAShiftAndARun)
{
    ASSERT_EQ(scan_set_pin_mode(device, 0x08, false), ScanStatus::Ok);
    EXPECT_EQ(call(SCAN_SHIFT, {.path = 2, .mode = 0x100, .count = 5}), 0);
    EXPECT_THAT(writes, ElementsAre(Write(20, 0x1F), Write(20, 0x10FF), Write(22, 0x3002), Write(8, 0x3182),
                                    Write(24, 20), Write(26, 0), Write(20, 0x6001), Write(20, 0x4080)));
    EXPECT_EQ(call(SCAN_SHIFT, {.path = 2, .mode = 0x400, .count = 5}), -110);

    writes.clear();
    // A length is written less one, low half to offset 24 and high half to 26, so 0x10001 appears
    // as 0 and 1.
    EXPECT_EQ(call(SCAN_GO, {.path = 2, .mode = 4, .count = 0x10001}), 0);
    EXPECT_THAT(writes, ElementsAre(Write(20, 0x7008), Write(20, 0x1F), Write(20, 0x10FF), Write(22, 0x20C2),
                                    Write(24, 0), Write(26, 1), Write(20, 0x6001), Write(16, 18), Write(20, 0x5088)));
}

TEST_F(ScanDriverTest, EveryKindOfShiftGoesThroughTheControlPath)
{
    download(0, {0x1234, 0x56, 0xABCD, 0x7F});
    // 23 bits take two words, 16 bits and 7. What is shifted in stays in the path for a later
    // shift to read, so the second request returns 0x1234, 0x56 and leaves 0xABCD, 0x7F for the
    // third.
    EXPECT_EQ(call(SCAN_SHIFT, {.path = 7, .mode = kIn, .count = 23}), 0);
    EXPECT_EQ(call(SCAN_SHIFT, {.path = 7, .mode = kInAndOut, .count = 23, .source = 2, .destination = 2}), 0);
    EXPECT_THAT(upload(2, 2), ElementsAre(0x1234, 0x56));
    EXPECT_THAT(ask(SCAN_SHIFT_HOST, {.path = 7, .mode = kInAndOut, .count = 23}, {0x4321, 0x65}),
                ElementsAre(0xABCD, 0x7F));

    // The first entry reads the path and leaves it as it was, since the second reads the same
    // words. The second puts words 0 and 1 in, which the third reads. The last mode is refused,
    // but the shifts before it stand.
    const ShiftDescriptor list[] = {
        {7, kOut, 23, 0, 10}, {7, kInAndOut, 23, 0, 12}, {7, 0x500, 23, 0, 14}, {7, 0x400, 23}};
    EXPECT_EQ(call(SCAN_SHIFT_LIST, {.count = 4, .descriptors = list}), -110);
    EXPECT_THAT(upload(10, 6), ElementsAre(0x4321, 0x65, 0x4321, 0x65, 0x1234, 0x56));

    ASSERT_EQ(scan_set_pin_mode(device, 0x10, false), ScanStatus::Ok);
    EXPECT_EQ(call(SCAN_SHIFT, {.path = 7, .mode = kOut, .count = 23, .destination = 20}), 0);
    EXPECT_EQ(call(SCAN_SHIFT, {.path = 7, .mode = kOut, .count = 24, .destination = 22}), 0);
    EXPECT_THAT(upload(20, 4), ElementsAre(0x1234, 0x56, 0, 0));
}

// Memory of zeros holds one-cycle instructions.
TEST_F(ScanDriverTest, ClocksTheProcessorAndCountsItsCycles)
{
    EXPECT_THAT(ask(SCAN_SELECT, {.path = 2, .mode = 3}), ElementsAre(2));
    EXPECT_EQ(call(SCAN_GO, {.path = 2, .mode = 2, .count = 3}), 0);
    EXPECT_EQ(call(SCAN_GO, {.path = 2, .mode = 4, .count = 1000}), 0);
    EXPECT_THAT(ask(SCAN_STATUS, {}), ElementsAre(0x13));
    EXPECT_TRUE(scan_wait(bus, kBase, SCANREG_STATUS1, 0x8000, false));
    // The PC moves one word per cycle here, so it equals the cycles of both runs, 3 + 1000.
    EXPECT_EQ(machine.reg(kRegPc), 1003U);

    writes.clear();
    EXPECT_EQ(call(SCAN_MOVE_STATE, {.path = 1}), 0);
    // The buffer carries the new value in and the old one out, low half first. The old value is
    // 0xFFFFFFFF - 1007, which is four more cycles than the 1003 the PC showed.
    EXPECT_THAT(ask(SCAN_COUNTER, {.path = 64, .port = 2}, {5, 6}), ElementsAre(0xFFFF - 1007, 0xFFFF));
    EXPECT_THAT(writes, ElementsAre(Write(2, 10), Write(2, 0), Write(28, 5), Write(30, 6), Write(18, 0x6A8),
                                    Write(20, 0x6030)));

    EXPECT_EQ(call(SCAN_GO, {.path = 2, .mode = 8}), 0);
    EXPECT_EQ(call(SCAN_MOVE_STATE, {.path = 4}), 0);
    EXPECT_THAT(ask(SCAN_STATUS, {}), ElementsAre(0x10));
    EXPECT_THAT(ask(SCAN_SELECT, {.mode = 2}), ElementsAre(4));
    EXPECT_THAT(ask(SCAN_SELECT, {.path = 0, .mode = 3}), ElementsAre(0));

    spoil_read = [](unsigned offset, std::uint32_t& value) { value |= offset == 0x400 ? 0x9 : 0; };
    EXPECT_THAT(ask(SCAN_STATUS, {}), ElementsAre(0x138));
}

TEST_F(ScanDriverTest, DrivesPinsAndPorts)
{
    EXPECT_EQ(call(SCAN_INIT, {.mode = 3}), 0);
    EXPECT_EQ(call(SCAN_PIN_SET, {.mode = 7, .port = 1}), 0);
    EXPECT_EQ(call(SCAN_PIN_PULSE, {.mode = 5, .port = 7}), 0);
    EXPECT_EQ(call(SCAN_PIN_CLEAR, {.mode = 1, .port = 3}), 0);
    EXPECT_EQ(port(10), 0x0282U);

    // Ports 2 and 3 put path into the low and the high byte of offset 14, making 0x5A22; clearing
    // port 2 leaves 0x5A00.
    EXPECT_EQ(call(SCAN_PIN_SET, {.path = 0x22, .port = 2}), 0);
    EXPECT_EQ(call(SCAN_PIN_SET, {.path = 0x5A, .port = 3}), 0);
    EXPECT_EQ(call(SCAN_PIN_CLEAR, {.port = 2}), 0);
    EXPECT_EQ(port(14), 0x5A00U);
    EXPECT_EQ(port(0), 0x8U);
    EXPECT_EQ(call(SCAN_PIN_SET, {.port = 4}), -110);
    EXPECT_EQ(call(SCAN_PIN_PULSE, {.port = 40}), -110);
    EXPECT_EQ(call(SCAN_PIN_PULSE, {.port = 9}), 0);
    EXPECT_EQ(writes.back(), Write(20, 0x200));

    ask(SCAN_WRITE_PORT, {.port = 0x1000}, {0xFFF5});
    ASSERT_EQ(scan_set_pin_mode(device, 0x01, true), ScanStatus::Ok);
    ASSERT_EQ(scan_set_pin_mode(device, 0x02, false), ScanStatus::Ok);
    EXPECT_EQ(port(8), 0x3895U);
    EXPECT_EQ(port(6), 0x0310U);
}

TEST_F(ScanDriverTest, EveryWaitEnds)
{
    // Starts 3 ticks short of 0x1800B0, the number of BIOS ticks in a day, so the count returns to
    // 0 during a wait. A deadline computed as start plus some ticks would then not be reached.
    const test::FastTicks across_midnight(0x1800B0 - 3);
    const ScanRequest capture{.path = 7, .mode = kOut, .count = 23};
    // Holds 0x404 at one value while other reads pass unchanged, so the FIFO state the driver
    // waits for does not come. A capture ends with -140, a shift in with -1.
    spoil_read = [](unsigned offset, std::uint32_t& value) { value = offset == 0x404 ? 0x0200 : value; };
    EXPECT_EQ(call(SCAN_SHIFT, capture), -140);
    EXPECT_EQ(call(SCAN_SHIFT, {.path = 7, .mode = kIn, .count = 23}), -1);
    spoil_read = [](unsigned offset, std::uint32_t& value) { value = offset == 0x402 ? 0x8000 : value; };
    EXPECT_EQ(call(SCAN_SHIFT, capture), -140);
    EXPECT_EQ(call(SCAN_GO, {.mode = 1}), -140);
    EXPECT_EQ(call(SCAN_SELECT, {.mode = 1}), -140);
}

TEST_F(ScanDriverTest, MovesBlocksThroughTheBlockPorts)
{
    EXPECT_TRUE(scan_block_handshake(bus, kBase));
    scan_block_write(bus, kBase, 0x10002, Halves{7, 8}, BlockEnd::SetCount);
    EXPECT_THAT(writes, ElementsAre(Write(0x41E, 2), Write(0x41E, 1), Write(0x41A, 7), Write(0x41A, 8),
                                    Write(0x414, 16), Write(0x414, 0), Write(0x418, 0x90C0)));

    writes.clear();
    // Gives 9 at the data port 0x41A and 0 elsewhere. Those zeros also make the last handshake
    // fail, though it succeeded on the untouched ports.
    spoil_read = [](unsigned offset, std::uint32_t& value) { value = offset == 0x41A ? 9 : 0; };
    Halves words(2);
    scan_block_read(bus, kBase, 3, words);
    EXPECT_THAT(words, ElementsAre(9, 9));
    EXPECT_THAT(writes, ElementsAre(Write(0x41C, 3), Write(0x41C, 0)));
    EXPECT_FALSE(scan_block_handshake(bus, kBase));
}

// Driver and controller take their layout from one table, so a wrong row would not show in a round trip.
TEST(ScanPathTest, NoTwoBitsShareAPlace)
{
    for (const auto& [family, bits] :
         {std::pair(DspFamily::Qdsp30, 1069), {DspFamily::Qdsp31, 1069}, {DspFamily::Qdsp32, 1087}}) {
        const ScanFamily& layout = scan_family(family);
        // A set drops repeats, so two bits at one place leave it smaller than the expected total.
        std::set<unsigned> places(layout.control_bits.begin(), layout.control_bits.end());
        for (const ScanField& field : layout.fields) {
            // Held bits take places from top downwards without gaps, and bits that are not held
            // take none: a mask of 0x0B uses top, top - 1 and top - 2.
            for (int i = 0; i < std::popcount(field.held); ++i)
                places.insert(field.top - i);
        }
        EXPECT_EQ(places.size(), bits + 9U);
        EXPECT_LT(*places.rbegin(), layout.data_path_bits);
    }
}

TEST_F(ScanDriverTest, ACaptureHoldsRegistersInDescendingRuns)
{
    machine.reg(kRegR0 + 1) = 0x80000003; // bits 46, 45 and 15
    // Bits 1, 5 and 7 are set. Three register bits lie between 1 and 5 but just two places between
    // 857 and 854, as one of the three is not held. Word 53 starts at place 848, which gives
    // 0x0250.
    machine.reg(kRegIof) = 0xA2;          // bits 857, 854 and 852
    // Sets the halted state directly, so the shift captures these registers without a SCAN_SELECT
    // before it.
    machine.state().dsp_mode = sim::DspMode::Released;
    machine.state().scan.scan_state = kScanStateHalted;
    EXPECT_EQ(call(SCAN_SHIFT, {.path = 2, .mode = kOut, .count = 1874}), 0);
    EXPECT_THAT(upload(0, 3), ElementsAre(0x8000, 0, 0x6000));
    EXPECT_THAT(upload(53, 1), ElementsAre(0x0250));
    EXPECT_THAT(upload(42, 2), ElementsAre(0xC000, 0x0007)); // control bits 686 to 690 set, 697 clear
}

// The machine's own bank of the controller's ports and its in16 and out16 see the same accesses and give the same
// answers, while the processor is held still and while a run goes on.
TEST(ScanPortBank, AnswersAsTheBusDoes)
{
    struct Side {
        test::TestMachine machine{"31"};
        test::FaultyBus bus{machine.bus()};
        ScanDevice device;
        std::vector<std::tuple<test::BusOperation, std::uint32_t, std::uint32_t>> seen;

        void request(ScanCode code, ScanRequest request)
        {
            ASSERT_EQ(scan_request(device, code, request), ScanStatus::Ok);
        }
    };
    Side banked;
    Side plain;
    // The one difference between the sides: this one goes through in16 and out16.
    plain.bus.by_ports = true;

    for (Side* side : {&banked, &plain}) {
        side->machine.poke(WordAddress(0), std::vector<std::uint32_t>(4000, 0x0C800000)); // NOP
        side->bus.on_access = [side](test::BusAccess& access) {
            side->seen.emplace_back(access.operation, access.address, access.value);
        };
        ASSERT_EQ(scan_open(side->device, side->bus, kBase), ScanStatus::Ok);
        Halves words(200, 0x5A5A);
        side->request(SCAN_DOWNLOAD, {.count = 200, .destination = 0, .buffer = words});
        side->request(SCAN_SELECT, {.path = 2, .mode = 3, .buffer = words});
        side->request(SCAN_SHIFT, {.path = 2, .mode = kOut, .count = 1874, .destination = 200});
        side->request(SCAN_SHIFT, {.path = 2, .mode = kInAndOut, .count = 1874, .source = 200, .destination = 400});
        side->request(SCAN_GO, {.path = 2, .mode = 4, .count = 3000});
        // Time passes in steps of 25 microseconds, so status reads fall within the run.
        for (int poll = 0; poll < 20; ++poll) {
            side->machine.pass_time(std::chrono::microseconds(25));
            side->request(SCAN_STATUS, {.buffer = words});
        }
        side->request(SCAN_MOVE_STATE, {.path = 2});
        side->request(SCAN_COUNTER, {.buffer = words});
        side->request(SCAN_SHIFT, {.path = 7, .mode = kInAndOut, .count = 23, .source = 0, .destination = 600});
        side->request(SCAN_SELECT, {.path = 0, .mode = 3, .buffer = words});
        side->machine.pass_time(std::chrono::microseconds(25));
        side->request(SCAN_STATUS, {.buffer = words});
    }
    // Two machines that had both stood still would pass the comparisons below.
    EXPECT_GT(banked.machine.reg(kRegPc), 1000U);
    EXPECT_EQ(banked.machine.reg(kRegPc), plain.machine.reg(kRegPc));
    EXPECT_EQ(banked.machine.state().time.polled_cycles, plain.machine.state().time.polled_cycles);
    EXPECT_EQ(banked.device.memory, plain.device.memory);
    ASSERT_EQ(banked.seen.size(), plain.seen.size());
    EXPECT_TRUE(banked.seen == plain.seen);
}

// The machine's bank moves the FIFO words of a shift at once, and leaves the machine, the device and the program's bus
// as the same words one access at a time leave them, wherever the run has to stop or cannot start.
TEST(ScanPortBank, MovesFifoWordsAsTheirAccessesDo)
{
    struct Side {
        test::TestMachine machine{"31"};
        test::FaultyBus by_accesses{machine.bus()}; // its bank has no way to move words at once
        ScanDevice device;
        Halves host = Halves(188, 0x5A5A); // for SCAN_SHIFT_HOST
    };
    Side at_once;
    Side one_by_one;
    // Without a bulk move in the bank, both sides would go word by word and agree trivially.
    ASSERT_NE(at_once.machine.bus().port_bank(kBase).fifo_words, nullptr);

    // The whole data path, 118 words.
    constexpr std::uint32_t bits = 1874;
    // The later shift of a list has no dummy word of its own, but this one is not as long as its path, so the
    // controller gives one.
    const ShiftDescriptor list[] = {{.path = 2, .mode = kOut, .count = bits},
                                    {.path = 6, .mode = kOut, .count = 40, .destination = 300}};
    struct Shift {
        std::string_view name;
        bool dummy_word;
        int status;
        ScanCode code;
        ScanRequest request;
    };
    // Memory and host words carry over from row to row, so "write only" sends what the second row
    // stored at 200. "reading over writes" sends from word 0 and stores from word 9, overwriting
    // words before they are sent; a bulk move has to keep the order that single accesses give.
    const Shift shifts[] = {
        {"read only", false, 0, SCAN_SHIFT, {.path = 2, .mode = kOut, .count = bits}},
        {"read after a dummy word", true, 0, SCAN_SHIFT, {.path = 2, .mode = kOut, .count = bits, .destination = 200}},
        {"write and read", true, 0, SCAN_SHIFT, {.path = 2, .mode = kInAndOut, .count = bits, .destination = 400}},
        {"write only", true, 0, SCAN_SHIFT, {.path = 2, .mode = kIn, .count = bits, .source = 200}},
        {"write and read in place", true, 0, SCAN_SHIFT_HOST, {.path = 2, .mode = kInAndOut, .count = bits}},
        {"reading over writes", true, 0, SCAN_SHIFT, {.path = 2, .mode = kInAndOut, .count = bits, .destination = 9}},
        {"more words written than taken", true, 0, SCAN_SHIFT_HOST, {.path = 2, .mode = kOut, .count = bits}},
        {"more words than the FIFO holds", true, 0, SCAN_SHIFT_HOST, {.path = 6, .mode = kInAndOut, .count = 3000}},
        {"a dummy word in a list", true, 0, SCAN_SHIFT_LIST, {.count = 2, .descriptors = list}},
        {"a read with nothing to read", false, -1, SCAN_SHIFT_HOST, {.path = 2, .mode = kIn, .count = bits}},
        {"the DSP not held", true, 0, SCAN_SHIFT, {.path = 0, .mode = kInAndOut, .count = 600, .destination = 600}},
    };

    for (Side* side : {&at_once, &one_by_one}) {
        side->machine.poke(WordAddress(0), std::vector<std::uint32_t>(4000, 0x0C800000)); // NOP
        ASSERT_EQ(scan_open(side->device, side == &at_once ? side->machine.bus() : side->by_accesses, kBase),
                  ScanStatus::Ok);
        ScanRequest halt{.path = 2, .mode = 3, .buffer = side->host};
        ASSERT_EQ(scan_request(side->device, SCAN_SELECT, halt), ScanStatus::Ok);
    }
    for (const Shift& shift : shifts) {
        SCOPED_TRACE(shift.name);
        for (Side* side : {&at_once, &one_by_one}) {
            ASSERT_EQ(scan_set_pin_mode(side->device, kPinDummyWord, shift.dummy_word), ScanStatus::Ok);
            ScanRequest request = shift.request;
            request.buffer = side->host;
            EXPECT_EQ(static_cast<int>(scan_request(side->device, shift.code, request)), shift.status);
        }
        EXPECT_EQ(at_once.device.memory, one_by_one.device.memory);
        EXPECT_EQ(at_once.host, one_by_one.host);
        EXPECT_EQ(dynamic_cast<sim::MachineBus&>(at_once.machine.bus()).idle_polls(),
                  dynamic_cast<sim::MachineBus&>(one_by_one.machine.bus()).idle_polls());
        // Compares raw bytes, padding included, so MachineState has to hold its data in itself: a
        // pointer to storage of its own machine would differ between the sides.
        EXPECT_EQ(std::memcmp(&at_once.machine.state(), &one_by_one.machine.state(), sizeof(sim::MachineState)), 0);
    }
    EXPECT_GT(at_once.machine.reg(kRegPc), 0U);
    EXPECT_NE(at_once.device.memory, std::vector<std::uint16_t>(at_once.device.memory.size()));
}

// A run moves whole words and stops short of the first whose poll would not find its FIFO ready, for the accesses one
// at a time to wait for it. It moves none of a transfer polled in any other way.
TEST(ScanPortBank, StopsShortOfAWordThatWouldWait)
{
    test::TestMachine machine{"31"};
    const PortBank bank = machine.bus().port_bank(kBase);
    const FifoPorts fifo{0x14, 0x6040, 0x404, 0x0200, 0x1000, 0x40E, 0x40C, 65535};
    bank.write(0x16, 0x3002); // shift path 2
    bank.write(8, 0x3582);    // capture only
    bank.write(24, 39);       // 40 bits, after a dummy word: three words to read
    bank.write(26, 0);
    bank.write(20, 0x6001);
    bank.write(20, 0x4080);

    Halves outgoing(5, 0x1234);
    Halves incoming(5, 0xFFFF);
    // 39 + 1 = 40 bits fill two words and half of a third, so the move ends at 3 although both
    // spans offer 5.
    EXPECT_EQ(bank.move_fifo_words(fifo, outgoing, incoming), 3U);
    EXPECT_THAT(incoming, ElementsAre(0, 0, 0, 0xFFFF, 0xFFFF));
    EXPECT_EQ(bank.move_fifo_words(fifo, {}, std::span(incoming).last(2)), 0U);
    EXPECT_EQ(bank.move_fifo_words(fifo, outgoing, {}), 5U); // the write FIFO takes what the shift does not need

    // Differs from fifo in refresh alone, so that value is why 0 words move where the same call
    // just moved 5.
    FifoPorts status_refreshed = fifo;
    status_refreshed.refresh = 0x6044;
    EXPECT_EQ(bank.move_fifo_words(status_refreshed, outgoing, {}), 0U);
}

} // namespace
} // namespace kaldran::debugger
