// The machine in its file: chosen by the environment, shared between programs, and surviving them.
#include "platform/format.h"
#include "platform/program.h"
#include "platform/terminal.h"
#include "simulator/attach.h"
#include "tests/simulator/board.h"
#include "tests/simulator/programs.h"
#include "tests/support/process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <utility>

#include <gmock/gmock.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kaldran::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Word 40h of the window, where the counting program shows its progress. The polling tests read it
// too, as an access that changes nothing.
constexpr AdapterAddress kCounter = kWindow + 0x40 * kBytesPerWord;
// Stays 0 as long as the counting program has noticed nothing wrong.
constexpr AdapterAddress kMiscount = kWindow + 0x42 * kBytesPerWord;

// Another program, which repeats an access to the same machine until it is killed.
class OtherProgram {
public:
    // The parent returns at once with the child's id. The child never leaves this constructor: it
    // attaches to the machine by itself, as a separate program would, and repeats the access on
    // its own copy of the callable.
    explicit OtherProgram(const std::function<void(Bus&)>& access) : id_(fork())
    {
        if (id_ != 0)
            return;
        const std::unique_ptr<Bus> bus = sim::attach_machine("31");
        // The parent's id changes when the test program ends, so a child cannot outlive a test
        // that crashed.
        for (const pid_t parent = getppid(); getppid() == parent;)
            access(*bus);
        // Skips the exit handlers and destructors that the child inherited from the test program.
        _exit(0);
    }
    // A copy would kill and await the same child twice.
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // SIGKILL cannot be caught, so the child may end in the middle of an access. Once waitpid
    // returns, it is gone, and the next statement finds what it left behind.
    ~OtherProgram()
    {
        kill(id_, SIGKILL);
        waitpid(id_, nullptr, 0);
    }

    void suspend() const
    {
        kill(id_, SIGSTOP);
        // With WUNTRACED this returns when the child has stopped, not only when it has ended, so
        // the caller can count on its standing still.
        waitpid(id_, nullptr, WUNTRACED);
    }

private:
    pid_t id_;
};

class Attach : public testing::Test {
protected:
    // Puts the machine's file into the scratch folder and drops any choice of board from the
    // user's environment, so the model named in the call decides.
    Attach()
    {
        setenv("KALDRAN_STATE", folder.path().c_str(), 1);
        unsetenv("KALDRAN_BOARD");
    }

    // Static, so that it can be handed to the matchers as a plain function.
    static std::unique_ptr<Bus> attach_with_window()
    {
        std::unique_ptr<Bus> bus = sim::attach_machine("31");
        open_smp_window(*bus);
        return bus;
    }

    static std::unique_ptr<Bus> attach_and_count()
    {
        std::unique_ptr<Bus> bus = attach_with_window();
        write_dsp_program(*bus, kWindow, simulator_program("count.asm"));
        // The DSP is started last, when its whole program is in memory.
        write_control(*bus, kControlRun);
        return bus;
    }

    // Returns once the other program has run the DSP for long enough to be inside an access nearly all the time.
    std::unique_ptr<OtherProgram> start_poller()
    {
        // A marker left by an earlier poller would end the wait below too soon.
        std::filesystem::remove(folder.path("polling"));
        auto poller = std::make_unique<OtherProgram>([this, polls = 0](Bus& bus) mutable {
            bus.read32(kCounter);
            // The count lives in the child's copy, and the comparison with == writes the marker
            // just once.
            if (++polls == 70)
                folder.write("polling", "");
        });
        EXPECT_TRUE(wait_until([this] { return folder.has("polling"); }));
        return poller;
    }

    void overwrite(std::streamoff offset, std::string_view bytes) const
    {
        // Opening for both reading and writing keeps the rest of the file, which writing alone
        // would cut to nothing.
        std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).seekp(offset) << bytes;
    }

    ScratchFolder folder;
    // Not constant, because one test points it at other models' files.
    std::string file = folder.path("31@350.machine");
};

TEST_F(Attach, TheMachineLastsFromFirstUseUntilItsFileIsDeleted)
{
    // Attaching alone makes no file; only the first access does.
    sim::attach_machine("31");
    EXPECT_THAT(folder.names(), ElementsAre());

    // The bus is destroyed at the end of the statement, so the value read below has come through
    // the file.
    attach_with_window()->write32(kWindow, 0x12345678);
    EXPECT_THAT(folder.names(), ElementsAre("31@350.machine"));
    EXPECT_EQ(sim::attach_machine("31")->read32(kWindow), 0x12345678U);
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    // Blocks are counted in units of 512 bytes. The file must take up less than 1 MiB of disk,
    // whatever its nominal size.
    EXPECT_LT(status.st_blocks * 512, 1 << 20);

    std::filesystem::remove(file);
    EXPECT_EQ(attach_with_window()->read32(kWindow), 0U);
}

TEST_F(Attach, LargeBlocksAndSingleWordsReachTheSameMemory)
{
    const std::unique_ptr<Bus> bus = attach_with_window();
    bus->write32(kWindow, 0x11111111);
    bus->write32(kWindow + 0x5000, 0x22222222);
    // The block runs from byte 3 to byte 5000h inclusive, as 3 + 4FFEh = 5001h. It thus changes
    // the top byte of the first word and the lowest byte of the last, and leaves their other bytes
    // alone.
    bus->write_block(kWindow + 3, std::vector<std::uint8_t>(0x4FFE, 0xAB));
    EXPECT_EQ(bus->read32(kWindow), 0xAB111111);
    EXPECT_EQ(bus->read32(kWindow + 0x2FFE), 0xABABABAB);
    EXPECT_EQ(sim::attach_machine("31")->read32(kWindow + 0x5000), 0x222222ABU);
}

TEST_F(Attach, TheEnvironmentChoosesBoardAndFolder)
{
    setenv("KALDRAN_BOARD", "none", 1);
    // Without a board nothing answers, so every bit reads as 1, and no file is made.
    EXPECT_EQ(attach_with_window()->read32(kWindow), 0xFFFFFFFF);
    EXPECT_THAT(folder.names(), ElementsAre());

    setenv("KALDRAN_BOARD", "34", 1);
    EXPECT_THAT([] { sim::attach_machine("31"); }, ThrowsMessage<FatalError>(HasSubstr("30, 30a, 30z, 31, 31z")));

    // The environment overrides the model in the call, and the part after the @ is the port
    // address in hexadecimal.
    setenv("KALDRAN_BOARD", "33@300", 1);
    unsetenv("KALDRAN_STATE");
    setenv("XDG_STATE_HOME", folder.path("state").c_str(), 1);
    EXPECT_EQ(sim::attach_machine("31")->in8(0x300 + PORT_CONTROL), 0);
    EXPECT_TRUE(folder.has("state/kaldran/33@300.machine"));

    unsetenv("XDG_STATE_HOME");
    setenv("HOME", folder.path().c_str(), 1);
    // The board sits at 300h, so nobody answers at 350h. Without both other variables the folder
    // falls back to the one under HOME.
    EXPECT_EQ(sim::attach_machine("31")->in8(0x350 + PORT_CONTROL), 0xFF);
    EXPECT_TRUE(folder.has(".local/state/kaldran/33@300.machine"));
}

TEST_F(Attach, AFileThatIsNotThisVersionsIsRefusedByName)
{
    // An empty file, a cut one, and a changed byte at offset 0 and at offset 12.
    const std::function<void()> damages[] = {
        [this] { std::filesystem::resize_file(file, 0); },
        [this] { std::filesystem::resize_file(file, 100000); },
        [this] { overwrite(0, "X"); },
        [this] { overwrite(12, "\x7F"); },
    };
    for (const auto& damage : damages) {
        // A refused file stays where it is, so each round needs a new one.
        std::filesystem::remove(file);
        attach_with_window();
        damage();
        EXPECT_THAT(attach_with_window, ThrowsMessage<FatalError>(AllOf(HasSubstr(file), HasSubstr("delete it"))));
    }

    setenv("KALDRAN_STATE", file.c_str(), 1);
    EXPECT_THAT(attach_with_window, ThrowsMessage<FatalError>(HasSubstr("Not a directory")));
}

// Root may write anywhere, so it tries as somebody else.
TEST_F(Attach, AFolderThatCannotBeMadeIsRefusedWithTheReason)
{
    constexpr uid_t kNobody = 65534;
    // The other user must be able to reach the locked folder, so that the refusal comes from that
    // folder and not from the one above it.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    folder.write("locked/any", "");
    std::filesystem::permissions(folder.path("locked"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    setenv("KALDRAN_STATE", folder.path("locked/new/machines").c_str(), 1);
    const auto attach_as_user = [] {
        // The groups go first and the user last, since after setuid the right to change the groups
        // is gone. Status 2 tells a failure here from the expected 1.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            std::_Exit(2);
        try {
            attach_with_window();
        } catch (const FatalError& error) {
            std::fprintf(stderr, "%s\n", error.what());
            std::_Exit(1);
        }
        std::_Exit(0);
    };
    // The statement runs in a child process, so the test program itself keeps its rights.
    EXPECT_EXIT(attach_as_user(), testing::ExitedWithCode(1),
                "^cannot use the machine file .*/locked/new/machines/31@350.machine: Permission denied\n$");
    // Lets the scratch folder be deleted again.
    std::filesystem::permissions(folder.path("locked"), std::filesystem::perms::owner_all);
}

// A full disk fails an access in the same way.
TEST_F(Attach, AFileThatFailsWhileInUseEndsTheProgramWithOneLine)
{
    const auto write_beyond_the_end = [this](bool terminal_in_use) {
        const std::unique_ptr<Bus> bus = attach_with_window();
        if (terminal_in_use)
            terminal_hide_cursor(false);
        // The size was in order when the machine was attached, so only the access below can find
        // the file cut. The anchored pattern allows nothing else on standard error, even when the
        // terminal is in use.
        std::filesystem::resize_file(file, 4096);
        bus->write32(kWindow, 1);
    };
    for (const bool terminal_in_use : {false, true}) {
        std::filesystem::remove(file);
        EXPECT_EXIT(write_beyond_the_end(terminal_in_use), testing::ExitedWithCode(1),
                    "^cannot use the machine file .*31@350.machine: its disk is full, or it has been cut short\n$");
    }
}

TEST_F(Attach, GarbageBehindAGoodHeaderDoesNoHarm)
{
    constexpr std::streamoff kHeaderBytes = 16;
    // The fixed seed gives the same garbage in every run, so a failure can be repeated.
    std::mt19937 random(5);
    for (int round = 0; round < 24; ++round) {
        const char* model = round % 2 == 0 ? "30" : "32l";
        file = folder.path(std::string(model) + "@350.machine");
        sim::attach_machine(model)->in8(0);
        std::string garbage(50000, 0);
        // The first 12 rounds use any byte, the others only 0 and 1, so the machine meets both
        // wild values and small ones.
        std::ranges::generate(garbage, [&] { return static_cast<char>(random() % (round < 12 ? 256 : 2)); });
        overwrite(kHeaderBytes, garbage);

        const std::unique_ptr<Bus> bus = sim::attach_machine(model);
        // The step is odd, so the accesses fall on aligned and unaligned addresses in turn.
        for (std::uint32_t address = 0xB0000; address < 0xF0000; address += 0x1FFF)
            bus->write32({address}, bus->read32({address}));
        for (const Port port : {Port{0x64C}, Port{0x64E}, Port{0x353}})
            bus->out16(port, bus->in16(port));
        // Whatever state the garbage stood for, a reset must bring the board back to giving its
        // identity.
        write_control(*bus, kControlReset);
        EXPECT_EQ(read_flag(*bus, FLAG_DEVICE_ID0), 0x17);
    }
}

TEST_F(Attach, AnAccessIsAtomicAmongPrograms)
{
    const std::unique_ptr<Bus> bus = attach_with_window();
    const auto writer = [](std::uint8_t value) {
        return OtherProgram([block = Bytes(0x8000, value)](Bus& own) { own.write_block(kWindow, block); });
    };
    const OtherProgram ones = writer(1);
    const OtherProgram twos = writer(2);

    Bytes seen(0x8000);
    // Only a change of value proves that both writers got their turn between two reads, so the
    // loop counts changes and not reads.
    for (int changes = 0; changes < 200;) {
        const std::uint8_t before = seen.front();
        bus->read_block(kWindow, seen);
        // A mixture of values would mean that the read had fallen into the middle of a write.
        ASSERT_EQ(seen, Bytes(seen.size(), seen.front()));
        changes += seen.front() != before ? 1 : 0;
    }
}

TEST_F(Attach, TheDspsProgramDoesNotNoticeAKilledHost)
{
    const std::unique_ptr<Bus> bus = attach_and_count();
    for (int round = 0; round < 12; ++round) {
        // The poller is killed as soon as it reports, most likely inside an access.
        start_poller().reset();
        ASSERT_EQ(bus->read32(kMiscount), 0U);
    }
    // Had the DSP never run, a miscount of 0 would mean nothing.
    EXPECT_GT(bus->read32(kCounter), 0U);
}

TEST_F(Attach, ASuspendedProgramDoesNotKeepTheMachine)
{
    const std::unique_ptr<Bus> bus = attach_and_count();
    const std::unique_ptr<OtherProgram> poller = start_poller();
    poller->suspend();
    // If the stopped program kept the machine, this read would not return.
    EXPECT_EQ(bus->read32(kMiscount), 0U);
}

TEST_F(Attach, AHoldKeepsEveryOtherProgramOffUntilItIsLetGo)
{
    const std::unique_ptr<Bus> bus = attach_with_window();
    // Every write has a new value, so even one that slips into a hold shows.
    const OtherProgram counter([value = 0U](Bus& own) mutable { own.write32(kWindow, ++value); });
    ASSERT_TRUE(wait_until([&] { return bus->read32(kWindow) > 100; }));
    for (int round = 0; round < 100; ++round) {
        const BusHold hold(*bus);
        const std::uint32_t first = bus->read32(kWindow);
        {
            const BusHold inner(*bus);
            // Gives the other program time to break in.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            ASSERT_EQ(inner.bus().read32(kWindow), first) << "round " << round;
        }
        // The inner hold has ended by now, and this must not have let go of the outer one.
        ASSERT_EQ(hold.bus().read32(kWindow), first) << "round " << round;
    }
}

TEST_F(Attach, ACardIsHeldByOneProgramFromItsClaimUntilItsRelease)
{
    const std::unique_ptr<Bus> first = sim::attach_machine("31");
    // Two attachments count as two holders, even within one program.
    const std::unique_ptr<Bus> second = sim::attach_machine("31");
    ASSERT_TRUE(first->claim(0x240));
    EXPECT_FALSE(second->claim(0x240));
    EXPECT_TRUE(second->claim(0x280));
    first->release(0x240);
    EXPECT_TRUE(second->claim(0x240));
    EXPECT_FALSE(first->claim(0x240));
}

TEST_F(Attach, AKilledHolderLeavesItsCardFree)
{
    const std::unique_ptr<Bus> bus = sim::attach_machine("31");
    {
        const OtherProgram holder([&, claimed = false](Bus& own) mutable {
            // The exchange lets only the first pass claim the card, and the marker appears only if
            // the claim succeeded.
            if (!std::exchange(claimed, true) && own.claim(0x240))
                folder.write("claimed", "");
        });
        ASSERT_TRUE(wait_until([&] { return folder.has("claimed"); }));
        EXPECT_FALSE(bus->claim(0x240));
    }
    // The holder was killed and awaited at the end of the block and never released its claim.
    EXPECT_TRUE(bus->claim(0x240));
}

// Only another program could end the wait, so polling for it soon leaves the PC to the others.
TEST_F(Attach, PollingADspThatWaitsCostsLittle)
{
    for (const std::string_view wait : {"wait: IDLE\n BR wait", "wait: BR wait"}) {
        const std::unique_ptr<Bus> bus = attach_with_window();
        // One word and 63 blank ones put the start at word 40h of the window.
        write_dsp_program(*bus, kWindow, pc_format(" .word start\n .space 63\nstart: OR 2000h,ST\n%s\n", wait));
        write_control(*bus, kControlRun);

        // This clock counts processor time, not elapsed time: 300 ms of polling may use at most a
        // third of that.
        const std::clock_t used_before = std::clock();
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300))
            bus->read32(kCounter);
        const double used = double(std::clock() - used_before) / CLOCKS_PER_SEC;
        EXPECT_LT(used, 0.1) << wait;
        // The file outlasts the bus, so the DSP must be stopped before the next round writes its
        // program.
        write_control(*bus, kControlReset);
    }
}

} // namespace
} // namespace kaldran::test
