// The instruction classifier, the call frames, and runs that the hardware spoils.
#include "debugger/program/symbols/scope.h"
#include "debugger/target/control/breakpoints.h"
#include "debugger/target/control/classifier.h"
#include "debugger/target/control/execution.h"
#include "debugger/target/control/frames.h"
#include "debugger/target/control/memory_map.h"
#include "debugger/target/control/step.h"
#include "tests/support/connected_target/connected_target.h"
#include "tests/support/dsp/test_program.h"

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

struct Engine : ::testing::Test, test::ConnectedTarget {
    void start(std::string_view source)
    {
        program = test::assemble(source, kOrigin);
        ASSERT_TRUE(load(program.coff()));
    }

    void run_to(const std::string& label)
    {
        ASSERT_TRUE(bp_set(program[label], BP_TYPE_TEMP) && exec_run_to_stop(kKeyEvents));
        bp_clear_temporary();
        scope_walk_call_stack();
    }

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
    machine.poke(WordAddress(0x1000), 0x400);
    ASSERT_TRUE(tgt_write_register(2, 0x300) && tgt_write_register(kRowSp, 0x1000));
    for (const auto& [instruction, expected] : cases) {
        start(pc_format("  %s", instruction));
        StepLists lists;
        const WordAddress next = exec_classify(lists, kOrigin, DISPLAY_ASM).value();
        const std::optional<TransferTarget> transfer = exec_transfer_target(kOrigin);
        EXPECT_EQ(pc_format("%s/%s/%s/%s %x %s", text_of(lists.branch_targets), text_of(lists.return_sites),
                            text_of(lists.call_targets), text_of(lists.indirect_call_sites), next,
                            transfer ? pc_format("%x,%x", transfer->target, transfer->fall_through) : "none"),
                  expected)
            << instruction;
    }
}

TEST_F(Engine, LeavesOutTargetsInsideTheLineRepeatedOnesAndCallsWithoutSource)
{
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
    ASSERT_TRUE(tgt_write_register(4, 44) && tgt_write_register(5, 55) && tgt_write_register(8, 88));
    run_to("last_push");
    ASSERT_EQ(scope_call_stack().size(), 2U);
    EXPECT_EQ(reg_saved_slot(4, 1), std::nullopt);

    run_to("bottom");
    EXPECT_EQ(machine.peek(reg_saved_slot(4, 1).value()), 44U);
    EXPECT_EQ(machine.peek(reg_saved_slot(5, 1).value()), 55U);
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
