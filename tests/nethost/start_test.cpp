/*
 * Runs the host program's main function against the board in memory and compares its exit status,
 * its printed text and its bus accesses. Each test writes a small network file into the scratch
 * folder, which is the current one, and names it on the command line. The file gives the root
 * node's addresses, its program and the loader command; the options choose which of reset, load
 * and serve are done.
 */
#include "nethost/host.h"
#include "nethost/term.h"
#include "tests/nethost/mailbox_bench.h"

namespace kaldran::test {
namespace {

using namespace nethost;

const std::string kBanner = "KALDRAN-31 HOST Vsn 1.01\n\n";
const std::string kReading = ".. reading network file\n";
const std::string kUsage = "\nusage : KALDRAN-31 HOST [-rlsvqzc] < network file >\noptions are : \n"
                           "   r    reset the network\n   l    load the network\n   s    enable server function\n"
                           "   q,v  make program more quiet or verbose (-qq .. -vvv)\n\n";

class Start : public MailboxBench {
protected:
    CapturedRun run(const Arguments& arguments)
    {
        return run_captured([&] { return nethost_main(bus, arguments); });
    }
};

TEST_F(Start, OptionsEndAtTheNetworkName)
{
    folder.write("net.nli", "KAL31 root 350 D800 absent.out\nLOADER true\n");
    const struct {
        Arguments arguments;
        // Options after the network name are not looked at, so the -s behind "net" starts no
        // server. Quiet and verbose add up: -qq with -v is one step quiet, which keeps the banner
        // but drops the reading line. The extension is added even to a name that has one.
        CapturedRun expected;
    } cases[] = {
        {{}, {0, kUsage, ""}},
        {{"-s"}, {1, kBanner + kUsage, "-- no network description file\n"}},
        {{"-", "net"}, {1, "", "-- Bad option\n"}},
        {{"-cz", "net", "-s"}, {0, kBanner + kReading, "-- Unkown option 'c', ignored\n"}},
        {{"-qq", "-v", "NET"}, {0, kBanner, ""}},
        {{"-qq", "net.nli"}, {1, "", "-- Unable to read file net.nli.nli\n"}},
        {{"-qqls", "net"}, {99, "", "cannot open file absent.out\n"}},
    };
    bus.on_access = [](const BusAccess&) { ADD_FAILURE() << "the board was touched"; };
    for (const auto& [arguments, expected] : cases) {
        const CapturedRun result = run(arguments);
        EXPECT_EQ(std::tie(result.status, result.out, result.err),
                  std::tie(expected.status, expected.out, expected.err));
    }
}

TEST_F(Start, TheResetStepUsesTheRootNodesAddresses)
{
    folder.write("net.nli", "KAL31 root 300 C800 f\nLOADER true\n");
    std::string writes;
    bus.on_access = [&](const BusAccess& access) {
        // Only port reads are left out, so a memory read would show up in this string too.
        if (access.operation != BusOperation::PortIn)
            writes += pc_format("%lx:%d=%x ", access.address, access.bytes, access.value);
    };
    EXPECT_EQ(run({"-rv", "net"}).out, kBanner + kReading + "... PCIO  = 0x0300\n... PCMEM = 0xc8000\n");
    // The port and window addresses come from the file, 300 and C800. The mailbox flag is cleared
    // last, upper half first.
    EXPECT_EQ(writes, "302:1=cf 300:2=0 c8202:2=0 c8200:2=0 ");
}

TEST_F(Start, TheLoaderGetsTheFileNameAsOneWord)
{
    folder.write("a;b$x", "");
    folder.write("net.nli", "KAL31 root 350 D800 a;b$x\nLOADER echo -go\n");
    // The name is quoted for the shell, where `;` and `$` would otherwise split or change it, and
    // goes between the loader and its own options.
    EXPECT_EQ(run({"-lv", "net"}).out,
              kBanner + kReading + "... echo 'a;b$x' -go\na;b$x -go\n... program a;b$x downloaded\n");

    folder.write("net.nli", "KAL31 root 350 D800 net.nli\nLOADER false\n");
    const CapturedRun failed = run({"-ls", "net"});
    // A failed load ends the program with 99 although -s was given as well.
    EXPECT_EQ(failed.status, 99);
    EXPECT_EQ(failed.err, "false net.nli  failed\n");
}

TEST_F(Start, WithoutAResetTheDefaultsAreUsedAndAnOldFlagIsARequest)
{
    folder.write("net.nli", "KAL31 root 300 C800 f\nLOADER true\n");
    // The request waits at the bench's default addresses, not at those in the file, so it is found
    // only if the file's addresses are not used without -r. A new link has seen no flag yet, and 1
    // counts as a change.
    post({halves(1, SRV_EXIT | 42 << 8)});
    EXPECT_EQ(run({"-s", "net"}).status, 42);
    EXPECT_EQ(machine.peek(MBX_DATA), 1) << "the reply is still sent";
}

TEST(Term, TheIdleHelpersReturnZero)
{
    EXPECT_THAT((std::array{InitTerm(), ResetTerm(), GetKey()}), testing::Each(0));
}

} // namespace
} // namespace kaldran::test
