// Stands in for the shell in tests of the debugger's lower rooms: records what they print and ask.
#pragma once

#include "debugger/shell_calls/shell_calls.h"

#include <deque>
#include <functional>

namespace kaldran::test {

struct ShellDouble {
    std::string output; // everything printed, "\r" included
    std::string errors; // the part of it printed in ERROR_MSG
    debugger::UpdateFlags applied = 0;
    int polls_until_abort = -1;      // the poll that finds 0 here aborts; negative: never
    std::deque<std::string> answers; // for dlg_ask_text; Cancel when there is none
    std::optional<std::size_t> choice;
    bool maximized = false;
    int watch_closings = 0;
    int load_closings = 0;
    std::function<int(debugger::ErrorReport)> report_target_errors;
    std::function<void(debugger::SourceFile&)> forget_file;
};

// Thrown by dbg_exit.
struct DebuggerExit {
    int exit_code;
};

ShellDouble& shell_double();

// Forgets the recordings, the pending updates and the modes.
void reset_shell_double();

} // namespace kaldran::test
