// The whole debugger under a long stream of random keys, mouse events, commands and changes of screen size.
#include "debugger/shell/console/back_end.h"
#include "debugger/shell/start_up.h"
#include "debugger/shell/ui/painter.h"
#include "debugger/shell/ui/window_manager.h"
#include "platform/clock.h"
#include "tests/support/dsp/sample_program.h"
#include "tests/support/machine/test_machine.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <random>

#include <gtest/gtest.h>

namespace kaldran::debugger {
namespace {

constexpr int kInputs = 6000;

// A debugger that is busy, running the target or repeating a scroll, gets its next input after this many looks.
constexpr int kLooksWhileBusy = 20;

// Without the means to spell QUIT or to name a file outside the scratch folder.
constexpr std::string_view kCharacters = "0123456789 abcdeflmnrstx,*&-\"'%(\t\r\r\r\b\x1b\x1b\x0b\x0c";

constexpr Key kKeys[] = {
    kKeyUp,
    kKeyDown,
    kKeyLeft,
    kKeyRight,
    kKeyPageUp,
    kKeyPageDown,
    kKeyHome,
    kKeyEnd,
    kKeyInsert,
    kKeyDelete,
    kKeyShiftTab,
    kKeyCtrlLeft,
    kKeyCtrlRight,
    kKeyCtrlPageUp,
    kKeyCtrlPageDown,
    function_key(2),
    function_key(3),
    function_key(4),
    function_key(5),
    function_key(6),
    function_key(6),
    function_key(8),
    function_key(9),
    function_key(9),
    function_key(10),
    0x2600,
    0x3000,
    0x1100,
    0x3200,
    0x2E00,
    0x2000,
    0x1800,
    0x1E00, // Alt with L, B, W, M, C, D, O and A
    0,
    0x7F,
    0xFF,
    0xFFFF,
};

constexpr std::string_view kCommands[] = {
    "asm",
    "c",
    "mix",
    "minimal",
    "zoom",
    "move",
    "size",
    "size 4,3",
    "move 0,1,5,4",
    "move 3,3,40,9",
    "win FILE",
    "win CPU",
    "win MEM",
    "win DIS",
    "win CALLS",
    "win WATCH",
    "calls",
    "mem 0",
    "mem 0xfffffe,c,end",
    "mem &pair,f,b",
    "wa total",
    "wa pair.y,,,other",
    "wd 1",
    "wr *",
    "disp pair",
    "disp *(int *)0x809c00",
    "dasm 0xffffff",
    "func twice",
    "file twice.c",
    "file init.cmd",
    "load sample",
    "restart",
    "ba twice",
    "br",
    "cstep",
    "ssave",
    "sconfig",
    "cls",
    "border 4,5,6",
    "scolor blanks,red,red",
    "prompt a very long prompt that leaves no room to type anything at all",
    "map on",
    "map off",
    "debug on",
    "debug off",
};

struct RandomUser {
    std::mt19937 random;
    int inputs_left = kInputs;
    int looks = 0;
    ScreenSize size;
    std::vector<Cell> cells = std::vector<Cell>(25 * 80);
    std::deque<Key> keys;
    MouseState mouse;

    int below(std::size_t limit) { return static_cast<int>(random() % limit); }

    template <typename Table>
    auto one_of(const Table& table)
    {
        return table[below(std::size(table))];
    }
};

RandomUser user;

// Half the time at or beside a corner of a window, where the handles and arrows are.
void move_mouse()
{
    const WindowRect rect = win_at_slot(1 + user.below(win_count())).rect;
    const bool at_corner = user.below(2) == 0;
    const int row =
        at_corner ? (user.below(2) == 0 ? rect.row : rect.bottom() - 3) + user.below(3) : user.below(user.size.rows);
    const int column =
        at_corner ? (user.below(2) == 0 ? rect.column : rect.right() - 1) : user.below(user.size.columns);
    user.mouse.row = std::clamp(row, 0, user.size.rows - 1);
    user.mouse.column = std::clamp(column, 0, user.size.columns - 1);
}

void next_input()
{
    user.looks = 0;
    --user.inputs_left;
    const int kind = user.below(100);
    if (kind < 15) {
        user.keys.push_back(static_cast<Key>(user.one_of(kCharacters)));
    } else if (kind < 45) {
        user.keys.push_back(user.one_of(kKeys));
    } else if (kind < 55) {
        const std::string line = "\x1b" + std::string(user.one_of(kCommands)) + "\r";
        user.keys.insert(user.keys.end(), line.begin(), line.end());
    } else if (kind < 70) {
        move_mouse();
    } else {
        user.mouse.buttons = user.mouse.buttons != 0 ? 0 : user.one_of(std::array{1U, 1U, 1U, 2U, 3U});
    }
}

// As when QUODBW's window is resized, which can happen in the middle of a menu, a drag, an edit or a run.
void wait_for_user()
{
    if (user.below(300) == 0) {
        con_request_size({.rows = 5 + user.below(56), .columns = 12 + user.below(121)});
        con_screen_init();
    }
    next_input();
}

const ConsoleBackEnd kRandomConsole = {
    .open = [] {},
    .get_size = [] { return user.size; },
    .set_size =
        [](ScreenSize size) {
            user.cells = std::vector<Cell>(size.rows * size.columns);
            return user.size = size;
        },
    .sets_own_size = true,
    .cells = [] { return std::span(user.cells); },
    .set_caret = [](int, int) {},
    .beep = [] {},
    .peek_key =
        [] {
            if (user.keys.empty() && ++user.looks > kLooksWhileBusy)
                wait_for_user();
            return user.keys.empty() ? std::nullopt : std::optional(user.keys.front());
        },
    .drop_key = [] { user.keys.pop_front(); },
    .idle = wait_for_user,
    .input_ended = [] { return user.inputs_left <= 0; },
    .mouse_init = [] { return true; },
    .mouse_set_range = [](CellBlock) {},
    .mouse_read = [] { return user.mouse; },
};

// The debugger starts only once in a process, and ends it.
[[noreturn]] void use_debugger(const test::ScratchFolder& folder, unsigned seed)
{
    static const DebuggerBuild build = {.max_rows = kMaxScreenRows, .max_columns = kMaxScreenColumns};
    static test::TestMachine machine;
    std::filesystem::current_path(folder.path());
    // No pause takes real time, and one that waits for the clock still ends.
    set_tick_source(
        [reads = std::uint64_t{0}]() mutable { return static_cast<std::uint32_t>(reads++ / 1000 % kTicksPerDay); });
    user.random.seed(seed);
    try {
        dbg_main({"-x", "sample"}, build, kRandomConsole, machine.bus());
    } catch (const ProgramExit& exit) {
        std::_Exit(user.inputs_left <= 0 ? exit.status : EXIT_FAILURE);
    }
}

using RandomInputDeathTest = testing::TestWithParam<unsigned>;

TEST_P(RandomInputDeathTest, TheDebuggerTakesItAllAndQuits)
{
    const test::ScratchFolder folder;
    test::write_sample_program(folder);
    EXPECT_EXIT(use_debugger(folder, GetParam()), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomInputDeathTest, testing::Range(1U, 7U));

} // namespace
} // namespace kaldran::debugger
