// The instruction classifier, the call frames, and runs that the hardware spoils.
#include "debugger/program/symbols/scope.h"
#include "debugger/target/control/breakpoints.h"
#include "debugger/target/control/classifier.h"
#include "debugger/target/control/execution.h"
#include "debugger/target/control/frames.h"
#include "debugger/target/control/memory.h"
#include "debugger/target/control/memory_map.h"
#include "debugger/target/control/step.h"
#include "hardware/decode_table.h"
#include "tests/support/connected_target/connected_target.h"
#include "tests/support/dsp/test_program.h"

#include <set>

#include <gmock/gmock.h>

namespace kaldran::debugger {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr WordAddress kOrigin(0x100);

// Calls itself until R2 has counted down.
constexpr std::string_view kRecursion = R"(
start:  LDI 1000h,SP
        CALL _down
        BR $
        .file "down.c"
        .func int down(), 1
        .frame 2, R4, R5, AR0
_down:  PUSH AR3
        LDI SP,AR3
        ADDI 2,SP
        PUSH AR0
        PUSH R4
last_push: PUSH R5
        .line 2
body:   SUBI 1,R2
        BZ bottom
        CALL _down
        .line 3
bottom: BR bottom
        .line 4
        LDI *-AR3(1),R1
        LDI *AR3,AR3
        POP R5
        POP R4
        POP AR0
        SUBI 4,SP
        BU R1
        .endfunc 4
)";

// A test loads a source with start, or the recursion with descend, then moves on with run_to. An
// ASSERT that fails inside one of these helpers ends the helper alone, and the test goes on.
struct Engine : ::testing::Test, test::ConnectedTarget {
    void start(std::string_view source)
    {
        program = test::assemble(source, kOrigin);
        ASSERT_TRUE(load(program.coff()));
    }

    // The breakpoint is removed again before the call stack is walked, so later checks see a stack
    // that belongs to the stop at this label.
    void run_to(const std::string& label)
    {
        ASSERT_TRUE(bp_set(program[label], BP_TYPE_TEMP) && exec_run_to_stop(kKeyEvents));
        bp_clear_temporary();
        scope_walk_call_stack();
    }

    // Each activation takes one from R2 and calls on until it is zero, so at bottom there are as
    // many frames of _down as depth says; the start code leaves R2 alone.
    void descend(std::uint32_t depth)
    {
        start(kRecursion);
        ASSERT_TRUE(tgt_write_register(2, depth));
    }

    static std::string text_of(const std::vector<WordAddress>& list)
    {
        std::string text;
        for (const WordAddress address : list)
            text += pc_format("%x", address);
        return text;
    }

    test::TestProgram program;
};

TEST_F(Engine, ClassifiesEveryKindOfTransfer)
{
    // Branch targets, return sites, call targets and indirect call sites; the fall-through address; and what the
    // profiler is told, with 300h in R2 and 400h on the stack.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"BR 200h", "200/// 101 none"},   {"BRD 200h", "200/// 101 none"},      {"BZ 80h", "80/// 101 80,101"},
        {"BU 80h", "80/// 101 80,0"},     {"BZD 200h", "200/// 104 200,104"},   {"DB AR0,80h", "80/// 101 80,101"},
        {"BZ R2", "/100// 101 300,101"},  {"RETS", "/100// 101 400,101"},       {"RETI", "/100// 101 400,101"},
        {"CALL 200h", "//200/ 101 none"}, {"CALLZ 200h", "//200/ 101 200,101"}, {"CALLU R2", "///100 101 300,0"},
        {"RPTB 200h", "/// 101 none"},    {"ADDI 1,R0", "/// 101 none"},
    };
    // SP points at the last word pushed, so a return goes to 400h. These values are set once,
    // before the loop, and have to outlast the loads in it.
    machine.poke(WordAddress(0x1000), 0x400);
    ASSERT_TRUE(tgt_write_register(2, 0x300) && tgt_write_register(kRowSp, 0x1000));
    for (const auto& [instruction, expected] : cases) {
        start(pc_format("  %s", instruction));
        StepLists lists;
        // BZD 200h at 100h goes on at 104h, past its three delay slots. A transfer through a
        // register has no fixed target, so the lists get the address of the instruction, 100h,
        // instead. The unconditional BU and CALLU report 0 as their fall-through.
        const WordAddress next = exec_classify(lists, kOrigin, DISPLAY_ASM).value();
        const std::optional<TransferTarget> transfer = exec_transfer_target(kOrigin);
        EXPECT_EQ(pc_format("%s/%s/%s/%s %x %s", text_of(lists.branch_targets), text_of(lists.return_sites),
                            text_of(lists.call_targets), text_of(lists.indirect_call_sites), next,
                            transfer ? pc_format("%x,%x", transfer->target, transfer->fall_through) : "none"),
                  expected)
            << instruction;
    }
}

// Bcond, DBcond with each auxiliary register, and CALLcond; relative and through R2; with bit 21 and without; under
// every condition.
std::vector<std::uint32_t> conditional_transfers()
{
    // Bit 25 makes the low half a displacement; with it clear, the low bits name a register. A
    // call at 100h with displacement 40h goes to 141h.
    constexpr std::uint32_t kRelativeTo40h = 1U << 25 | 0x40;
    constexpr std::uint32_t kThroughR2 = 2;
    constexpr std::uint32_t kBit21 = 1U << 21;
    std::vector<std::uint32_t> words;
    // Only the middle row has a loop counter, in bits 22 to 24. Its word for AR1, relative, with
    // bit 21 set and condition 5, is 6E650040h.
    for (const std::uint32_t row : {0x68000000U, 0x6C000000U, 0x70000000U})
        for (std::uint32_t auxiliary = 0; auxiliary < (row == 0x6C000000U ? 8U : 1U); ++auxiliary)
            for (const std::uint32_t form : {kRelativeTo40h, kThroughR2})
                for (const std::uint32_t delay : {0U, kBit21})
                    for (std::uint32_t condition = 0; condition < DasmCondNames.size(); ++condition)
                        words.push_back(row | auxiliary << 22 | form | delay | condition << 16);
    return words;
}

// Where the processor goes from the word at kOrigin, with every flag clear or set and each loop counter at 1 or 0,
// and where a call that it makes returns to.
struct Landing {
    WordAddress pc;
    std::optional<WordAddress> return_address;

    bool operator<(const Landing& other) const { return pc < other.pc; }
};

constexpr std::uint32_t kR2Target = 0x345;
constexpr std::uint32_t kStack = 0x1000;

// Runs the word four times, setting the registers before each run because a step moves PC, may
// push a return address and may count an auxiliary register down. A counter of 1 becomes 0 and
// lets DBcond branch; a counter of 0 becomes -1 and does not.
std::set<Landing> landings_of(test::TestMachine& dsp, std::uint32_t word)
{
    dsp.poke(kOrigin, word);
    std::set<Landing> landings;
    for (const std::uint32_t flags : {0x00U, 0x7FU}) {
        for (const std::uint32_t counter : {1U, 0U}) {
            dsp.reg(kRegPc) = kOrigin.value;
            dsp.reg(kRegSt) = flags;
            dsp.reg(kRegSp) = kStack;
            dsp.reg(kRegR0 + 2) = kR2Target;
            for (unsigned auxiliary = kRegAr0; auxiliary <= kRegAr7; ++auxiliary)
                dsp.reg(auxiliary) = counter;
            dsp.machine().processor.step();
            const bool called = dsp.reg(kRegSp) == kStack + 1;
            landings.insert({WordAddress(dsp.reg(kRegPc)),
                             called ? std::optional(WordAddress(dsp.peek(WordAddress(kStack + 1)))) : std::nullopt});
        }
    }
    return landings;
}

TEST_F(Engine, ClassifiesEveryConditionalTransferAsTheProcessorRunsIt)
{
    // This machine executes the words while the engine reads the fixture's own, so running them
    // cannot change what the engine sees. Both hold the same R2. The delay slots are NOPs, which
    // leave the registers as the transfer set them.
    test::TestMachine dsp;
    for (std::uint32_t slot = 1; slot <= kDelaySlots; ++slot)
        dsp.poke(kOrigin + slot, kNopWord);
    ASSERT_TRUE(tgt_write_register(2, kR2Target));

    std::vector<std::string> disagreements;
    for (const std::uint32_t word : conditional_transfers()) {
        ASSERT_TRUE(tgt_write_word(kOrigin, word));
        StepLists lists;
        const WordAddress next = exec_classify(lists, kOrigin, DISPLAY_ASM).value();
        const TransferTarget transfer = exec_transfer_target(kOrigin).value();
        const bool is_call = dasm_decode(word).mnemonic == Mnemonic::Call;
        const bool relative = InstructionWord{word}.is_relative();
        // A relative transfer is listed by its target, one through a register by its own address,
        // which for a branch goes into the list of return sites.
        const std::vector<WordAddress>& listed = relative ? (is_call ? lists.call_targets : lists.branch_targets)
                                                          : (is_call ? lists.indirect_call_sites : lists.return_sites);

        // The processor lands on the target, or on the fall-through address where the engine says there is one; a
        // call returns to the engine's fall-through address, which the profiler takes as its return address.
        bool agrees = listed == std::vector{relative ? transfer.target : kOrigin};
        std::set<WordAddress> reached;
        for (const Landing& landing : landings_of(dsp, word)) {
            reached.insert(landing.pc);
            agrees = agrees && landing.return_address ==
                                   (landing.pc == transfer.target && is_call ? std::optional(next) : std::nullopt);
        }
        // A default WordAddress as fall-through means that the transfer is unconditional, so one
        // landing place is expected instead of two.
        const std::set<WordAddress> expected = transfer.fall_through == WordAddress()
                                                   ? std::set{transfer.target}
                                                   : std::set{transfer.target, transfer.fall_through};
        agrees =
            agrees && reached == expected && (transfer.fall_through == WordAddress() || transfer.fall_through == next);
        if (!agrees)
            disagreements.push_back(pc_format("%08lx", word));
    }
    EXPECT_THAT(disagreements, IsEmpty());
}

TEST_F(Engine, StepsOverACallWhoseBit21IsSet)
{
    // The call goes at once to the RETS two words on, and comes back to the word after it.
    start(" .word 72200001h\nhere: BR here\n RETS\n");
    // A stop planted three delay slots on, at 104h, would never be met, since the processor loops
    // at 101h; the limit on polls turns that into a failure instead of a hang.
    shell.polls_until_abort = 1000;
    EXPECT_TRUE(exec_step_line(StepKind::Over, DISPLAY_ASM));
    EXPECT_EQ(tgt_read_pc(), program["here"]);
    EXPECT_EQ(shell.errors, "");
}

TEST_F(Engine, LeavesOutTargetsInsideTheLineRepeatedOnesAndCallsWithoutSource)
{
    // The span runs from 100h up to, but not including, 104h. BZ 103h stays inside and is left
    // out, the two BZ 104h give one entry, and CALL 200h has no source to stop in.
    start(" BZ 103h\n BZ 104h\n BZ 104h\n CALL 200h\n");
    StepLists lists{.span_start = kOrigin, .span_end = kOrigin + 4};
    for (std::uint32_t offset = 0; offset < 4; ++offset)
        ASSERT_TRUE(exec_classify(lists, kOrigin + offset, DISPLAY_C));
    EXPECT_THAT(lists.branch_targets, ElementsAre(kOrigin + 4));
    EXPECT_THAT(lists.call_targets, IsEmpty());

    map_enable(true);
    EXPECT_FALSE(exec_step_line(StepKind::Over, DISPLAY_ASM));
    EXPECT_EQ(shell.errors, "\rCannot step");
}

TEST_F(Engine, ASavedRegisterIsOnTheStackOnlyOnceThePrologueHasRun)
{
    descend(2);
    run_to("body");
    // Set after the outer prologue and before the inner call, so the inner frame is the one that
    // pushes these values.
    ASSERT_TRUE(tgt_write_register(4, 44) && tgt_write_register(5, 55) && tgt_write_register(8, 88));
    run_to("last_push");
    ASSERT_EQ(scope_call_stack().size(), 2U);
    // PUSH R4 has run here but PUSH R5 has not, and until the prologue is complete no slot is
    // given.
    EXPECT_EQ(reg_saved_slot(4, 1), std::nullopt);

    run_to("bottom");
    EXPECT_EQ(machine.peek(reg_saved_slot(4, 1).value()), 44U);
    EXPECT_EQ(machine.peek(reg_saved_slot(5, 1).value()), 55U);
    // The function does not save R6, and frame 0 still has its R4 in the processor.
    EXPECT_EQ(reg_saved_slot(6, 1), std::nullopt);
    EXPECT_EQ(reg_saved_slot(4, 0), std::nullopt);
}

TEST_F(Engine, TheCallStackEndsAfterFiftyFramesOrWhereItCannotBeRead)
{
    descend(60);
    run_to("bottom");
    EXPECT_EQ(scope_call_stack().size(), 50U);

    // A frame has seven words: the map holds the three innermost.
    ASSERT_TRUE(map_add({scope_call_stack()[2].frame_pointer - 1, 3 * 7, 3}));
    // The walk needs a saved AR3 and a return address from each frame; those of the fourth lie
    // outside the map, so it keeps three and reports the failure.
    map_enable(true);
    scope_walk_call_stack();
    EXPECT_EQ(scope_call_stack().size(), 3U);
    EXPECT_EQ(shell.errors, "\rCorrupt call stack");
    EXPECT_THAT(reported, ElementsAre(TargetErrorCode::OutsideMap));
}

TEST_F(Engine, AStepOverAnEndlessLineEndsByEscapeOrWithTheConnection)
{
    descend(1);
    run_to("bottom");
    shell.polls_until_abort = 3;
    EXPECT_FALSE(exec_step_line(StepKind::Over, DISPLAY_C));
    EXPECT_EQ(shell.errors, "\rUser halt");
    EXPECT_THAT(bp_table(), IsEmpty());

    // The cable comes off in the middle of the run.
    shell.polls_until_abort = 1000000;
    // Once more than ten polls have passed the ports read as 0, so the line is already running
    // when the connection goes. Polls left over at the end show that the lost connection ended the
    // step, not Escape.
    bus.on_access = [this](test::BusAccess& access) {
        if (shell.polls_until_abort < 999990 && access.operation == test::BusOperation::PortIn)
            access.value = 0;
    };
    EXPECT_FALSE(exec_step_line(StepKind::Over, DISPLAY_C));
    EXPECT_GT(shell.polls_until_abort, 0);
    EXPECT_THAT(bp_table(), IsEmpty());
}

} // namespace
} // namespace kaldran::debugger
