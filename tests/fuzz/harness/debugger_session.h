// The whole debugger, connected to a machine in memory, with a console that plays back what a user does.
#pragma once

#include "debugger/shell/console/console.h"
#include "platform/program.h"
#include "tests/fuzz/harness/fuzz_target.h"
#include "tests/support/machine/test_machine.h"

#include <variant>

namespace kaldran::test {

// A size is the window's being resized.
using UserAction = std::variant<debugger::Key, debugger::MouseState, debugger::ScreenSize>;
using UserActions = std::vector<UserAction>;

// demo.out with its sources and its start-up script, and variables.out.
std::map<std::string, std::string> debugger_files();

// Takes the debugger through its start-up, and then through the commands.
void start_debugger(const Arguments& arguments, const Texts& commands = {});

TestMachine& debugged_machine();

// Answers dialogs and questions, and halts whatever goes on for long.
UserActions impatient_user();

// In a worker: calls `work`, while the user acts whenever the debugger waits or has been busy for a while. When the
// user is needed after the last action, the debugger quits and the worker retires.
void use_debugger(const UserActions& user, const std::function<void()>& work);

// Retires the worker unless the first program is still loaded and the target connected: most inputs rely on both.
void keep_worker_if_fit();

// The event loop, for as long as the user has something left to do.
void handle_events();

// As if it had been typed, with the reports and updates that follow.
void enter_command(std::string_view line);

// Runs the text as a TAKE script.
void take_script(ByteView text);

} // namespace kaldran::test
