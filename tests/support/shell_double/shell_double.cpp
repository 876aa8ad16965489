/*
 * Defines functions that the debugger expects of its shell. They record their calls in one shared
 * ShellDouble, or take their answers from what the test has put there. As that object outlives a
 * test, recordings carry over until reset_shell_double is called.
 */
#include "tests/support/shell_double/shell_double.h"

namespace kaldran::test {

ShellDouble& shell_double()
{
    static ShellDouble shell;
    return shell;
}

void reset_shell_double()
{
    shell_double() = {};
    debugger::dbg_shell() = {};
}

} // namespace kaldran::test

namespace kaldran::debugger {

using test::shell_double;

void cmd_print(ScreenElement color, std::string_view text)
{
    shell_double().output += text;
    if (color == ERROR_MSG)
        shell_double().errors += text;
}

void win_apply_updates(UpdateFlags flags)
{
    shell_double().applied |= flags;
}

bool dbg_poll_abort(EventMask, std::uint16_t, std::string_view message)
{
    int& polls = shell_double().polls_until_abort;
    // With 2 here, two polls return false and the third aborts. That leaves -1, so later polls do
    // not abort until the test sets a new count.
    if (polls < 0 || polls-- > 0)
        return false;
    cmd_print(ERROR_MSG, message);
    return true;
}

int dbg_report_target_errors(ErrorReport mode)
{
    const auto& report = shell_double().report_target_errors;
    return report ? report(mode) : 0;
}

void cmd_maximize_window()
{
    shell_double().maximized = true;
}

void view_watch_close_all()
{
    ++shell_double().watch_closings;
}

void win_close_on_load()
{
    ++shell_double().load_closings;
}

void view_file_forget(SourceFile& file)
{
    if (shell_double().forget_file)
        shell_double().forget_file(file);
}

std::optional<std::string> dlg_ask_text(std::string_view, std::string_view)
{
    std::deque<std::string>& answers = shell_double().answers;
    if (answers.empty())
        return std::nullopt;
    std::string answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

std::optional<std::size_t> dlg_choose(std::string_view, std::span<const std::string>)
{
    return shell_double().choice;
}

void dbg_exit(int exit_code)
{
    // The exception leaves the debugger's code as a real exit would, but the test goes on and can
    // check the code.
    throw test::DebuggerExit{exit_code};
}

} // namespace kaldran::debugger
