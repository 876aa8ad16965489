/*
 * Checks the server's mailbox protocol and its general services, mostly by what the DSP program
 * would find in its memory afterwards. A request is a head word with count, tag, service and
 * sub-code, followed by arguments; the reply overwrites it in the same place. Two tests hook into
 * the bus to see or disturb single accesses, while the others go through ask(). The last result
 * and the last flag seen stay with the server between requests, and several tests depend on that.
 */
#include "platform/keyboard.h"
#include "tests/nethost/mailbox_bench.h"

#include <cstdlib>
#include <ctime>

namespace kaldran::test {
namespace {

using namespace nethost;
using testing::ElementsAre;
using testing::IsEmpty;
using Serve = MailboxBench;

TEST_F(Serve, AnEchoGoesThroughTheWindowInHalvesAndRingsTheDsp)
{
    std::vector<std::string> accesses;
    bus.on_access = [&](const BusAccess& access) {
        accesses.push_back(pc_format("%c%d %lx %x", "iorw"[static_cast<int>(access.operation)], access.bytes,
                                     access.address, access.value));
    };
    link.Mflag = 3;
    post({0x77005A02, 0x12345678});
    poll();
    // Each 32-bit word crosses the bus as two 16-bit halves, the upper one first. The flag is read
    // until two readings agree, then the data is read, the reply written, and three port writes
    // ring the DSP.
    EXPECT_THAT(accesses, ElementsAre("r2 d8202 0", "r2 d8200 1", "r2 d8202 0", "r2 d8200 1",             //
                                      "r2 d8102 7700", "r2 d8100 5a02", "r2 d8106 1234", "r2 d8104 5678", //
                                      "w2 d8102 7700", "w2 d8100 5a02", "w2 d8106 1234", "w2 d8104 5678", //
                                      "o1 753 10", "o1 353 0", "o1 753 0"));
    EXPECT_EQ(out, "< 77005a02 12345678\n> 77005a02 12345678\n");

    machine.poke(WordAddress(5), 0xCAFE0001);
    EXPECT_EQ(Get_SB_Word_32(link, WordAddress(0x12005)), 0xCAFE0001) << "addresses wrap round in the window";
}

TEST_F(Serve, ARequestIsCarriedOutOnceEvenIfTheFlagChangesBetweenItsHalves)
{
    // Raising 0xFFFF by one changes both halves, so a reading that straddles the change gives a
    // value the flag never had. Remembering such a value would make the same request look new
    // again.
    machine.poke(MBX_FLAG, link.last_flag = 0xFFFF);
    bool posted = false;
    bus.on_access = [&](const BusAccess&) {
        if (!std::exchange(posted, true))
            post({halves(1, SRV_PUTC | 'x' << 8)});
    };
    poll();
    // The flag is not raised here, so printing the y would mean that the first poll had remembered
    // a wrong flag.
    machine.poke(MBX_DATA, halves(1, SRV_PUTC | 'y' << 8));
    poll();
    EXPECT_EQ(out, "x");
}

TEST_F(Serve, AnEmptyRequestIsDroppedAndAnOversizedOneRefused)
{
    post({halves(0, SRV_EXIT)});
    poll();
    // No reply is written to a request of zero words, but its flag is still noted, so that it is
    // not looked at again.
    EXPECT_EQ(machine.peek(MBX_DATA), halves(0, SRV_EXIT));
    EXPECT_EQ(link.last_flag, 1);

    // One word above the limit of 64, head included. The refusal is a bare head with result -1,
    // and the exit it asked for is not carried out.
    post({halves(65, SRV_EXIT)});
    poll();
    EXPECT_EQ(machine.peek(MBX_DATA), 0xFFFF0001);
    EXPECT_FALSE(server.exitflag);
}

TEST_F(Serve, ConsoleOutputStopsAtTheEndOfTheRequest)
{
    ask(SRV_PUTS, 0, packed("100%s of a longer text\n"));
    // Four bytes fill their word and leave no room for a closing zero. The longer text before it
    // is still in the mailbox behind them and must not be printed.
    ask(SRV_PUTS, 0, packed_bytes("open"));
    ask(SRV_PUTC, '\n');
    // 252 bytes are 63 words, which with the head make the largest request accepted.
    ask(SRV_PUTS, 0, packed_bytes(std::string(252, 'z')));
    EXPECT_EQ(out, "100%s of a longer text\nopen\n" + std::string(252, 'z'));
}

TEST_F(Serve, TheEscapeTestLeavesTheKeyForThePoll)
{
    std::vector<int> results;
    at_console("", [&] {
        // The last key has 0xE0 as its low byte; the poll reports it with that byte cleared, as
        // 0x4800.
        for (const KeyWord key : {kEscapeKeyWord, KeyWord{0x1E61}, KeyWord{0x48E0}})
            bios_push_key(key);
        for (const Service service :
             {SRV_ESC_TEST, SRV_ESC_TEST, SRV_POLL_KEY, SRV_ESC_TEST, SRV_POLL_KEY, SRV_POLL_KEY, SRV_POLL_KEY})
            results.push_back(ask(service).result);
    });
    EXPECT_THAT(results, ElementsAre(1, 1, 0x1B, 0, 'a', 0x4800, 0));
}

TEST_F(Serve, StringRepliesTellTheirLength)
{
    server.Argv = {"net", "", std::string(251, 'a'), std::string(252, 'b'), "four"};
    const struct {
        // The payload includes the closing zero: 251 characters make 63 words, while 252 would
        // make 64 and, with the head, exceed the limit, hence -1. An empty argument and one past
        // the end both give 0, and only the payload tells them apart.
        int result;
        std::size_t words;
    } expected[] = {{3, 1}, {0, 1}, {251, 63}, {-1, 0}, {4, 2}, {0, 0}};
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        const Reply reply = ask(SRV_ARGV, static_cast<int>(index));
        EXPECT_EQ(reply.result, expected[index].result) << index;
        EXPECT_EQ(reply.payload.size(), expected[index].words) << index;
        EXPECT_EQ(reply.text(), expected[index].words > 0 ? server.Argv[index] : "");
    }

    setenv("NETHOST_TEST_VALUE", "some value", 1);
    EXPECT_EQ(ask(SRV_GETENV, 0, packed("NETHOST_TEST_VALUE")).text(), "some value");
    EXPECT_THAT(ask(SRV_GETENV, 0, packed("NETHOST_TEST_UNSET")).payload, IsEmpty());
}

TEST_F(Serve, ServicesWithoutAResultKeepTheOneBefore)
{
    EXPECT_EQ(ask(SRV_SYSTEM, 0, packed("echo ran; exit 7")).result, 7);
    EXPECT_EQ(out, "ran\n");

    const struct {
        int service;
        int tag;
        bool tells_time;
    } cases[] = {{SRV_TIME, 0, true},      {0x80, kTag, true}, {0xBF, kTag, false}, {0x0A, 0, false},
                 {SRV_DOSCALLS, 0, false}, {0xFF, 0, false},   {SRV_EXIT, 0, false}};
    for (const auto& [service, tag, tells_time] : cases) {
        const std::time_t before = std::time(nullptr);
        // Each service is sent a sub-code of 200, which only matters to SRV_EXIT: there it becomes
        // the exit code checked at the end.
        const Reply reply = ask(service, 200);
        EXPECT_EQ(reply.result, 7) << service;
        EXPECT_EQ(reply.tag, tag) << service;
        if (tells_time)
            EXPECT_THAT(reply.payload,
                        ElementsAre(testing::AllOf(testing::Ge(before), testing::Le(std::time(nullptr)))));
        else
            EXPECT_THAT(reply.payload, IsEmpty()) << service;
    }
    // 191 is 0xBF. The other unknown numbers, 0x0A and 0xFF, add nothing to this stream.
    EXPECT_EQ(err, "ILLEGAL USER SERVICE : 191\n");
    EXPECT_TRUE(server.exitflag);
    EXPECT_EQ(server.exitcode, 200);
}

} // namespace
} // namespace kaldran::test
