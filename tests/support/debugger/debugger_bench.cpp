/*
 * Starts the debugger with a generated start-up script whose first command opens a log, then turns
 * that log into plain text. One path puts the commands in the script and returns all the output;
 * the other feeds them as keys and splits the log into one answer for each typed line. Both tell
 * output from typed lines by the leading ';' of the log.
 */
#include "tests/support/debugger/debugger_bench.h"

#include "platform/format.h"
#include "platform/text.h"

#include <stdexcept>
#include <utility>

namespace kaldran::test {
namespace {

constexpr std::string_view kLogName = "debugger.log";
constexpr std::string_view kScriptName = "debugger.cmd";

void run_debugger(const DebuggerBench& bench, std::string_view script, std::string_view keys)
{
    CommandLine command = bench.debugger;
    // Inserted right after the program's name, so the command must hold at least that. The log
    // opens first, so that it also catches what start_up prints.
    command.insert(command.begin() + 1,
                   {"-t", bench.write(kScriptName, pc_format("dlog %s\n%s\n%s", kLogName, bench.start_up, script))});
    if (const Workbench::Result result = bench.run(command, keys); result.status != 0)
        throw std::runtime_error(
            pc_format("the debugger exited with %d: %s\n%s", result.status, result.err, bench.log()));
}

void append_line(std::string& text, std::string_view line)
{
    // For a line of blanks only, find_last_not_of gives npos, and adding 1 wraps to 0, which
    // leaves an empty line.
    text.append(line.substr(0, line.find_last_not_of(' ') + 1)).append("\n");
}

} // namespace

std::string DebuggerBench::script(std::string_view lines) const
{
    run_debugger(*this, lines, {});
    std::string text;
    const std::string written = log();
    for (const std::string_view line : split(written, "\n"))
        append_line(text, line.substr(line.starts_with(';') ? 1 : 0));
    return text;
}

// A typed line stands in the log as it is, and then as the first output line, where its reply may begin too.
std::vector<std::string> DebuggerBench::replies(const std::vector<std::string>& lines) const
{
    std::string keys;
    for (const std::string& line : lines)
        keys += line + "\n";
    run_debugger(*this, {}, keys);

    std::vector<std::string> answers;
    std::size_t echo_length = 0;
    const std::string written = log();
    for (const std::string_view line : split(written, "\n")) {
        if (!line.starts_with(';')) {
            answers.emplace_back();
            // After "? 1+1" this is 5, so the first output line loses its ';' and five characters
            // of echo. The exchange below then sets it to 0, and later lines lose only the ';'.
            echo_length = line.size();
        } else if (!answers.empty()) {
            // Output before the first typed line comes from start-up and belongs to no answer.
            append_line(answers.back(), line.substr(1 + std::exchange(echo_length, 0)));
        }
    }
    for (std::string& answer : answers)
        answer = std::string(trimmed(answer));
    return answers;
}

std::string DebuggerBench::log() const
{
    return read(kLogName);
}

} // namespace kaldran::test
