// KHOSTTEST: six checks of the host interface, made together with a partner that is already in the board's memory.

#include "boards/tool/messages.h"
#include "boardtest/board_tests.h"
#include "boardtest/host_test_link.h"
#include "boardtest/verdict.h"
#include "platform/program.h"
#include "platform/screen.h"

namespace kaldran::boardtest {
namespace {

using enum HostTestMailbox;

// Bounds the waits that must succeed: a handshake, a request or a pong that takes longer ends the
// test with kNoReply.
constexpr double kReplySeconds = 1.0;
// Bounds the waits for a pong while a lock is held. Running out of this time is no failure, so it
// only paces the test.
constexpr double kLockSeconds = 0.3;

enum class PartnerCommand : std::uint32_t { SharedMemory = 1, Requests = 2, MemoryLock = 3, Pings = 4 };

// What the host puts into the words that the partner is to change.
constexpr std::uint32_t kNotStarted = 0xFFFFFFFF;
// The planted values differ from the answers that the checks expect, so a word that the partner
// never wrote fails the comparison.
constexpr std::uint32_t kNoFirstResult = 0x7FFF;
constexpr std::uint32_t kNoResult = 0x7FED;
constexpr std::uint32_t kNoData = 0xFFFF;

constexpr std::uint32_t kHandshakeDone = 0;
constexpr std::uint32_t kHandshakePosted = 1;
constexpr std::uint32_t kResultGood = 0;

// The signals in the first data word.
constexpr std::uint32_t kTakeMemoryLock = 0x740;
constexpr std::uint32_t kPing = 0;
constexpr std::uint32_t kPong = 0xFFFF;
constexpr std::uint32_t kEndPings = 0x8000;
constexpr std::uint32_t kPingsEnded = 0x7FFF;

constexpr std::string_view kNoReply = "no reply from K3X";
constexpr std::string_view kWrongResult = "invalid command execution result";
constexpr std::string_view kNoHostRequest = "cannot set H->M RQ";

// Polls the handshake until the partner sets it to 0. Each look that finds it still pending also
// checks for an SB error, so a bus failure ends the wait at once with its own message instead of
// passing for a missing reply.
void await_handshake(const HostTestLink& link)
{
    const auto done = [&link] {
        if (link.read(Handshake) == kHandshakeDone)
            return true;
        link.check_no_sb_error();
        return false;
    };
    check(holds_within(kReplySeconds, done), kNoReply);
}

// The mark tells apart the waits of one step.
void await_dsp_request(const HostTestLink& link, std::string_view mark = {})
{
    if (holds_within(kReplySeconds, [&link] { return k3x_dsp_request(link.api).value; }))
        return;
    // Printed before the throw, so the mark stands ahead of the error lines that run_steps writes
    // when it catches the failure.
    put_text(mark);
    throw FailedCheck{kNoReply};
}

// Leaves the handshake alone, so nothing is announced through the mailbox yet. test_requests needs
// this, as it announces its command with a host request instead.
void prepare_command(const HostTestLink& link, PartnerCommand command, std::initializer_list<std::uint32_t> data)
{
    link.write(Command, static_cast<std::uint32_t>(command));
    link.write(Result, kNoResult);
    link.fill(Data0, data);
}

void post_command(const HostTestLink& link, PartnerCommand command, std::initializer_list<std::uint32_t> data)
{
    prepare_command(link, command, data);
    // Written last, so that the command, the planted result and the data are in place before the
    // handshake announces them.
    link.write(Handshake, kHandshakePosted);
}

void test_initialization(const HostTestLink& link)
{
    // Planted before the partner is set running, since a later fill could overwrite its answers.
    // The handshake becomes kNotStarted, which is not 0, so await_handshake cannot succeed on an
    // old value.
    link.fill(Ready0, {kNotStarted, kNotStarted, kNotStarted, kNotStarted, kNoFirstResult, kNoData, kNoData});
    control_set(link.api, kControlRun, kControlRun);
    await_handshake(link);
    // Compares seven words in a row: Ready0 is 0x110, Ready1 0x111, Command, Handshake and Result
    // are 0, Data0 is 0x5555 and Data1 0xAAAA.
    check(link.holds(Ready0, {0x110, 0x111, 0, kHandshakeDone, kResultGood, 0x5555, 0xAAAA}),
          "invalid K3X initialization");
}

void test_shared_memory(const HostTestLink& link)
{
    post_command(link, PartnerCommand::SharedMemory, {kNoData, kNoData, kNoData, kNoData});
    await_handshake(link);
    // One comparison covers Result and the four data words behind it, from 0xFEDC in Data0 to
    // 0x3210 in Data3.
    check(link.holds(Result, {kResultGood, 0xFEDC, 0xBA98, 0x7654, 0x3210}), kWrongResult);
}

// Uses the request signals in both directions where the other tests use the handshake word, which
// is neither written nor awaited here.
void test_requests(const HostTestLink& link)
{
    // A request left from earlier would otherwise be taken for the partner's answer.
    check(k3x_clear_dsp_request(link.api), "cannot clear MH_RQ/prior");
    control_set(link.api, CTL_IE_DSP_RQ, CTL_IE_DSP_RQ);
    prepare_command(link, PartnerCommand::Requests, {kNoData, kNoData, kNoData, kNoData});
    check(k3x_host_request(link.api), kNoHostRequest);
    await_dsp_request(link);
    check(link.holds(Result, {kResultGood, 0x0123, 0x4567, 0x89AB, 0xCDEF}), kWrongResult);
    check(k3x_clear_dsp_request(link.api), "cannot clear MH_RQ/after");
}

// Data0 doubles as the signal word: the host first tests it as plain memory, then writes
// kTakeMemoryLock to it. The partner answers with requests, #1 once it has the bus and #2 once it
// has given it back.
void test_memory_lock(const HostTestLink& link)
{
    // The test later provokes SB errors on purpose, so it must start without one.
    link.check_no_sb_error();
    post_command(link, PartnerCommand::MemoryLock, {kNoData, kNoData, kNoData, kNoData});
    // None of these patterns equals kTakeMemoryLock, so the memory test cannot give the signal
    // early.
    for (const std::uint32_t pattern : {0x0000U, 0x9999U, 0x6666U})
        check(link.keeps(Data0, pattern), "MLOCK/prior memory test error");
    // Must come before the signal: clearing afterwards could wipe out the partner's answer.
    check(k3x_clear_dsp_request(link.api), "cannot clear MH_RQ/1");
    link.write(Data0, kTakeMemoryLock);
    await_dsp_request(link, "#1  ");

    // The partner now holds the bus, and keeps it until the next request.
    for (const std::uint32_t pattern : {0x5555U, 0xAAAAU}) {
        // The write is meant to fail. The flag is cleared after each pattern, so the second one
        // has to raise it anew.
        link.write(Data0, pattern);
        check(link.sb_error(), "no SB ERROR detected during MLOCK test");
        check(k3x_clear_sb_error(link.api), "cannot clear SB ERROR");
    }
    // Request #1 is withdrawn before the host asks for the bus back, so that the wait for #2 can
    // only end on a new request.
    check(k3x_clear_dsp_request(link.api), "cannot clear MH_RQ/2");
    check(k3x_host_request(link.api), kNoHostRequest);
    await_dsp_request(link, "#2  ");
    check(k3x_clear_dsp_request(link.api), "cannot clear MH_RQ/3");

    // The handshake is compared but not waited for, as request #2 has already told that the
    // partner is done.
    check(link.holds(Handshake, {kHandshakeDone, kResultGood, 0x9988, 0x7766}), kWrongResult);
    check(link.keeps(Data3, 0xE987), "MLOCK/post memory test error");
    link.check_no_sb_error();
}

// Data0 carries both directions: the host writes 0 and the partner replaces it with 0xFFFF. Each
// ping thus wipes the previous pong, which cannot be counted twice.
void send_ping(const HostTestLink& link)
{
    link.write(Data0, kPing);
    link.check_no_sb_error();
}

// Only reports whether the pong came. ping_twice treats its absence as a failure, end_lock_test
// does not.
bool pong_within(const HostTestLink& link, double seconds)
{
    return holds_within(seconds, [&link] { return link.read(Data0) == kPong; });
}

void ping_twice(const HostTestLink& link)
{
    for (int ping = 0; ping < 2; ++ping) {
        send_ping(link);
        check(pong_within(link, kReplySeconds), kNoReply);
    }
}

// Returns both lock bits, so comparing the result with one lock also demands that the other is
// clear.
std::uint8_t locks(const HostTestLink& link)
{
    return link.api.in8(PORT_CONTROL) & (CTL_GLOCK | CTL_LOCK);
}

// A failed read gives false whichever state is expected, so it fails the check in either case.
bool sb_ack_is(const HostTestLink& link, bool expected)
{
    const boards::BoardResult<bool> acknowledged = k3x_sb_ack(link.api);
    return ok(acknowledged) && acknowledged.value == expected;
}

void begin_lock_test(const HostTestLink& link, std::uint8_t lock, std::string_view cannot_set)
{
    check(locks(link) == 0, "invalid initial H-GLOCK/LOCK status");
    // Data0 starts out as a pong, but send_ping overwrites it before any wait, so it does not
    // count as an answer.
    post_command(link, PartnerCommand::Pings, {kPong});
    link.check_no_sb_error();
    // Shows that the partner answers without a lock, before the lock is brought in.
    ping_twice(link);
    control_set(link.api, lock, lock);
    // Reads the control port only. Nothing between setting the lock and the caller's first check
    // may touch the mailbox, because test_lock expects that no access has taken place yet.
    check(locks(link) == lock, cannot_set);
}

// The first ping under the lock has been sent. Whether the two are answered is not judged.
void end_lock_test(const HostTestLink& link, std::uint8_t lock, std::string_view cannot_clear)
{
    pong_within(link, kLockSeconds);
    send_ping(link);
    pong_within(link, kLockSeconds);

    control_set(link.api, lock, 0);
    check(locks(link) == 0, cannot_clear);
    // With the lock gone the partner must answer again, and here a missing pong is a failure.
    ping_twice(link);
    link.write(Data0, kEndPings);
    link.check_no_sb_error();
    // The partner closes the command through the handshake, leaving 0 in Handshake, 0 in Result
    // and 0x7FFF in Data0 in place of the 0x8000 just written.
    await_handshake(link);
    check(link.holds(Handshake, {kHandshakeDone, kResultGood, kPingsEnded}), kWrongResult);
    link.check_no_sb_error();
}

// The global lock takes the bus at once.
void test_global_lock(const HostTestLink& link)
{
    begin_lock_test(link, CTL_GLOCK, "cannot set H-GLOCK");
    // Asked before the ping, which is itself an access to the board's memory and would hide a lock
    // that waits for one.
    check(sb_ack_is(link, true), "no SB_ACK for H-GLOCK");
    send_ping(link);
    end_lock_test(link, CTL_GLOCK, "cannot clear H-GLOCK");
}

// The other takes it with the host's next access.
void test_lock(const HostTestLink& link)
{
    begin_lock_test(link, CTL_LOCK, "cannot set H-LOCK");
    // The order carries the test: no acknowledgement before the ping, and one right after it,
    // since the ping is the first access under this lock.
    check(sb_ack_is(link, false), "SB_ACK is set immediatly after H-LOCK");
    send_ping(link);
    check(sb_ack_is(link, true), "no SB_ACK for H-LOCK after first SB RQ");
    end_lock_test(link, CTL_LOCK, "cannot clear H-LOCK");
}

struct Step {
    std::string_view subject;
    void (*run)(const HostTestLink&);
};

// Run from top to bottom. The first step sets the partner running, and the later ones need it to
// answer their commands.
constexpr Step kSteps[] = {
    {"DSP initialization", test_initialization},
    {"communication via SRAM", test_shared_memory},
    {"communication via HM_RQ/MH_RQ", test_requests},
    {"MLOCK", test_memory_lock},
    {"H-GLOCK", test_global_lock},
    {"H-LOCK", test_lock},
};

HostTestLink prepare_board(boards::K3xApiState& api)
{
    const boards::BoardResult<std::string> introduction = tool_open_k3x(api, kDefaultIoBase);
    check(introduction.status);
    put_text(introduction.value);

    // Puts the board into reset before anything else is set up; test_initialization later sets it
    // running, after filling the mailbox.
    control_set(api, kControlRun, kControlReset);
    api.out16(PORT_CONTROL, 0);
    api.out16(PORT_SBPM0, 0);
    k3x_clear_sb_error(api);
    check(k3x_emu_external(api));
    check(ok(k3x_set_smp_segment(api, kDefaultSmpSegment)) && ok(k3x_clear_sb_error(api)),
          "K3X h/w error (probably not installed)");

    // The link keeps this one address for all steps, none of which maps the window again.
    const boards::BoardResult<boards::FarPointer> mailbox = k3x_sb_map(api, kHostTestMailboxAddress);
    check(mailbox.status);
    return {api, mailbox.value.address()};
}

// The first failed check, in the preparation or in a step, arrives here as an exception and skips
// the remaining steps.
Verdict run_steps(boards::K3xApiState& api)
{
    try {
        const HostTestLink link = prepare_board(api);
        for (const Step& step : kSteps) {
            print("testing %s ... ", step.subject);
            step.run(link);
            put_text("passed\n");
        }
        put_text("\n");
        return Verdict::Passed;
    } catch (const FailedCheck& failure) {
        print("\n K3X-error: %s\n appl-error: %s\n", k3x_last_status_text(api), failure.message);
        return Verdict::Failed;
    }
}

} // namespace

int hit_main(Bus& bus)
{
    print("\nKALDRAN-3x Host I/F Test Utility.v.2.0\n%s\n\n", kMakerLine);
    boards::K3xApiState api(bus);
    const Verdict verdict = run_steps(api);
    // A step that failed midway can leave a lock set. Writing 0 clears it with the other control
    // bits, but only on a board that was opened.
    if (k3x_board_type(api) != boards::K3X_TYPE_NONE)
        api.out16(PORT_CONTROL, 0);
    return end_board_test(api, verdict);
}

} // namespace kaldran::boardtest
