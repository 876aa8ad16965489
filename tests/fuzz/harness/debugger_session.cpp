/*
 * Plays a scripted user to a debugger that talks to an in-memory machine. start_debugger() comes
 * first: it runs the start-up until the first wait for input, then the given commands. Each
 * use_debugger() call then loads a list of actions into the shared desk, from which the console
 * callbacks feed keys, mouse states and window sizes. When an action is needed and none is left,
 * UserHasLeft unwinds the debugger's own loops.
 */
#include "tests/fuzz/harness/debugger_session.h"

#include "debugger/dos/system_command.h"
#include "debugger/program/symbols/modules.h"
#include "debugger/shell/commands/patch_command.h"
#include "debugger/shell/commands/profiler/profiler_mode.h"
#include "debugger/shell/commands/session_commands.h"
#include "debugger/shell/console/back_end.h"
#include "debugger/shell/event_loop.h"
#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/option_reader.h"
#include "debugger/shell/start_up.h"
#include "debugger/target/control/host_target.h"
#include "tests/fuzz/harness/isolation.h"
#include "tests/support/scratch_folder.h"

#include <algorithm>

namespace kaldran::test {
namespace {

using namespace debugger;

constexpr int kLooksWhileBusy = 40;
constexpr int kAnswerRounds = 4;
constexpr std::uint64_t kMostBusAccesses = 2'000'000;

// Thrown where the debugger would wait for ever, as ProgramExit is when its input has ended.
struct UserHasLeft {};

// The console's whole state, shared by the callbacks below. The cells have to match the size, so
// set_size() replaces both together.
struct Desk {
    std::span<const UserAction> actions;
    int looks = 0;
    std::optional<Key> key;
    MouseState mouse;
    ScreenSize size{25, 80};
    std::vector<Cell> cells = std::vector<Cell>(size.rows * size.columns);
} desk;

std::uint32_t first_generation = 0;

// A window is resized only while its program waits.
void next_action(bool waiting)
{
    // Each action buys a fresh allowance of looks, even a size that is dropped because the program
    // is busy.
    desk.looks = 0;
    if (desk.actions.empty())
        throw UserHasLeft();
    const UserAction& action = desk.actions.front();
    desk.actions = desk.actions.subspan(1);
    if (const auto* key = std::get_if<Key>(&action)) {
        desk.key = *key;
    } else if (const auto* mouse = std::get_if<MouseState>(&action)) {
        desk.mouse = *mouse;
    } else if (waiting) {
        con_request_size(std::get<ScreenSize>(action));
        con_screen_init();
    }
}

ScreenSize set_size(ScreenSize size)
{
    // Sizes come from the input, so they are clamped before the cell buffer is allocated from
    // them.
    desk.size = {std::clamp<int>(size.rows, kMinScreenRows, kMaxScreenRows),
                 std::clamp<int>(size.columns, kMinScreenColumns, kMaxScreenColumns)};
    desk.cells = std::vector<Cell>(desk.size.rows * desk.size.columns);
    return desk.size;
}

std::optional<Key> peek_key()
{
    // A busy program only polls, so the 41st look without a key brings the next action. If that is
    // a mouse state, there is still no key. A pending key stays until drop_key takes it.
    if (!desk.key && ++desk.looks > kLooksWhileBusy)
        next_action(false);
    return desk.key;
}

MouseState read_mouse()
{
    // Clamped at each reading, as the window may have shrunk since the mouse was placed.
    return {desk.mouse.buttons, std::clamp(desk.mouse.column, 0, desk.size.columns - 1),
            std::clamp(desk.mouse.row, 0, desk.size.rows - 1)};
}

constexpr ConsoleBackEnd kConsole = {
    .open = [] {},
    .get_size = [] { return desk.size; },
    .set_size = set_size,
    .sets_own_size = true,
    .cells = [] { return std::span(desk.cells); },
    .set_caret = [](int, int) {},
    .beep = [] {},
    .peek_key = peek_key,
    .drop_key = [] { desk.key.reset(); },
    .idle = [] { next_action(true); },
    .input_ended = [] { return false; },
    .mouse_init = [] { return true; },
    .mouse_set_range = [](CellBlock) {},
    .mouse_read = read_mouse,
};

FaultyBus& bus()
{
    // Start-up and use_debugger() must share this one object, or the access limit would be set on
    // a bus the debugger doesn't use.
    static FaultyBus watched(debugged_machine().bus());
    return watched;
}

} // namespace

std::map<std::string, std::string> debugger_files()
{
    std::map<std::string, std::string> files;
    for (const std::string name : {"demo.out", "demo.c", "filter.c", "filter.h", "init.cmd"})
        files[name] = contents_of(build_path("examples/" + name));
    files["variables.out"] = contents_of(build_path("tests/end_to_end/debugger/expressions/variables.out"));
    return files;
}

void start_debugger(const Arguments& arguments, const Texts& commands)
{
    // All that either build has.
    static const DebuggerBuild build = {
        .max_rows = kMaxScreenRows,
        .max_columns = kMaxScreenColumns,
        .system = dos_cmd_system,
        .patch = cmd_patch,
        .profiler = &prof_mode(),
    };
    // No actions are loaded yet, so the first wait throws. The commands below run outside this
    // try: one that waits for input would throw out of the function.
    try {
        dbg_main(arguments, build, kConsole, bus());
    } catch (const UserHasLeft&) {
        // It has come to its first wait for input.
    }
    for (const std::string& command : commands) {
        desk.looks = 0;
        enter_command(command);
    }
    // Taken last, so that symbols loaded by the commands count as the first program's.
    first_generation = sym_generation();
}

TestMachine& debugged_machine()
{
    static TestMachine machine;
    return machine;
}

UserActions impatient_user()
{
    UserActions actions;
    for (int round = 0; round < kAnswerRounds; ++round)
        actions.insert(actions.end(), {kKeyEscape, Key{'y'}, kKeyEnter, kKeyEscape, Key{'1'}, Key{'n'}});
    return actions;
}

void use_debugger(const UserActions& user, const std::function<void()>& work)
{
    // The limit, the actions and the key are set anew, so that nothing pending from an earlier
    // call reaches this one.
    limit_accesses(bus(), kMostBusAccesses);
    desk.actions = user;
    desk.looks = 0;
    desk.key.reset();
    try {
        // A handler doesn't catch what its sibling throws. The inner try lets a ProgramExit out of
        // dbg_quit() reach the same outer handler as one from the work.
        try {
            work();
        } catch (const UserHasLeft&) {
            dbg_quit();
        }
    } catch (const ProgramExit&) {
        retire_worker();
    }
}

void keep_worker_if_fit()
{
    if (sym_generation() != first_generation || !tgt_host().connected)
        retire_worker();
}

void handle_events()
{
    // Needing input after the last action throws UserHasLeft, so this belongs inside
    // use_debugger().
    while (!desk.actions.empty())
        dbg_handle_event();
}

void enter_command(std::string_view line)
{
    cmd_execute(line.substr(0, kMaxCommandLength));
    dbg_report_target_errors(ErrorReport::Everything);
    dbg_flush_updates();
}

void take_script(ByteView text)
{
    write_file("input.cmd", text);
    enter_command("take input");
}

} // namespace kaldran::test
