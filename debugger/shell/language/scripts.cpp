/*
 * Runs files of command lines. take_file reads a whole file into a TakeFrame, and run_lines cuts
 * it into lines, which take_control_line sees first; run_command_line executes those it lets
 * through. A command in a script can start another script, so take_file may be entered again
 * before it has returned. The nested runs share one record, which holds their depth and the abort
 * flag that ends them together.
 */
#include "debugger/shell/language/scripts.h"

#include "debugger/shell/console/console.h"
#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/language/lexer/paths.h"
#include "debugger/shell/language/script_blocks.h"
#include "debugger/shell/ui/command_window.h"
#include "platform/code_page.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

constexpr int kMaxTakeDepth = 11;
constexpr std::string_view kAbortedMessage = "\rAborted by user";

struct Scripts {
    bool ask_after_target_error = false; // TAKE_ABORT
    int depth = 0;
    bool aborted = false; // stops the scripts that took the aborted one, too
} scripts;

// The bytes of the printable character with which the text begins, or 0. File names are in UTF-8.
std::size_t printable_length(std::string_view text)
{
    constexpr char32_t kNoBreakSpace = 0xA0;
    constexpr char32_t kByteOrderMark = 0xFEFF;
    if (const std::optional<Utf8Character> character = leading_utf8_character(text))
        return character->code > kNoBreakSpace && character->code != kByteOrderMark ? character->length : 0;
    // front() needs a text that is not empty, which the loop in blank_unprintable ensures.
    return text.front() >= ' ' && text.front() <= '~' ? 1 : 0;
}

void blank_unprintable(std::string& line)
{
    for (std::size_t position = 0; position < line.size();) {
        const std::size_t length = printable_length(std::string_view(line).substr(position));
        if (length == 0)
            line[position] = ' ';
        // A rejected character is blanked byte by byte, so the line keeps its length: the byte
        // order mark EF BB BF becomes three blanks.
        position += std::max<std::size_t>(length, 1);
    }
}

// A longer line comes in pieces. What cannot be printed becomes a blank, the line's end included.
std::string next_line(TakeFrame& frame)
{
    std::string line = frame.text.substr(frame.position, kMaxCommandLength);
    if (const std::size_t end = line.find('\n'); end != std::string::npos)
        line.resize(end + 1);
    // The position moves on before the line is shortened, so the dropped byte still counts.
    // "go\r\n" advances it by 4, loses its '\n' here, and ends as "go " once the '\r' is blanked.
    frame.position += line.size();
    if (line.ends_with("\r\n"))
        line.pop_back();
    blank_unprintable(line);
    return line;
}

bool user_wants_to_continue()
{
    for (;;) {
        cmd_print(CMD_ECHO, "\rDo you with to continue[y/n]");
        cmd_log_flush();
        const Key key = con_read_key();
        if (key == 'y' || key == 'Y')
            return true;
        if (key == 'n' || key == 'N')
            return false;
    }
}

void ask_about_target_error(std::string_view line, bool echoed)
{
    // A silent script has not shown the line yet, and the user must see which command the question
    // is about.
    if (!echoed)
        cmd_printf(CMD_ECHO, "\r%s", line);
    cmd_print(CMD_ECHO, "\rTarget error during take file");
    if (!user_wants_to_continue()) {
        cmd_print(ERROR_MSG, kAbortedMessage);
        scripts.aborted = true;
    }
}

void run_command_line(std::string_view line, bool echo)
{
    if (echo)
        cmd_printf(CMD_ECHO, "\r%s", line);
    cmd_execute(line);
    // While the setting is off, the left side ends the test and the target's errors are not
    // reported from here.
    if (scripts.ask_after_target_error && dbg_report_target_errors(ErrorReport::Everything) > 0)
        ask_about_target_error(line, echo);

    // A silent script leaves the windows alone until it ends, unless it changes which of them are shown.
    const UpdateFlags pending = dbg_shell().pending;
    if ((pending & kDisplayModes) != 0 || (echo && pending != 0))
        dbg_flush_updates();
}

void run_lines(TakeFrame& frame)
{
    while (!scripts.aborted && frame.position < frame.text.size()) {
        const std::string line = next_line(frame);
        if (take_control_line(line, frame))
            run_command_line(line, frame.echo);
        // The key is polled after control lines too, so a loop that executes no command can still
        // be stopped. An abort already noted is kept.
        scripts.aborted = scripts.aborted || dbg_poll_abort(kKeyEvents, kAbortKey, kAbortedMessage);
    }
}

void take_file(std::string_view given_name, bool echo)
{
    // Eleven scripts can be open at once and the twelfth is refused, which also ends a script that
    // takes itself.
    if (scripts.depth == kMaxTakeDepth)
        return cmd_print(ERROR_MSG, "\rTake file stack too deep");

    // Read whole, so that a script which writes to its own file, as DLOG can, still comes to an end.
    const std::string name = path_default_ext(given_name, ".cmd");
    const std::optional<Bytes> contents = read_file(path_search(name, SearchList::ConfigDirList).path);
    if (!contents)
        return cmd_printf(ERROR_MSG, "\rCannot open file: \"%s\"", name);

    TakeFrame frame{std::string(text_of(*contents)), 0, echo};
    // An earlier abort leaves the flag set, and run_lines would then not run a single line.
    scripts.aborted = false;
    ++scripts.depth;
    run_lines(frame);
    --scripts.depth;
    // An abort may well stop a script in the middle of a loop, so an open loop is reported only
    // without one.
    if (frame.if_block.active || (frame.loop.active && !scripts.aborted))
        cmd_print(ERROR_MSG, "\rOpen conditional block");
}

} // namespace

void take_startup_script(const std::optional<std::string>& name)
{
    constexpr std::string_view kEmulatorScript = "emuinit.cmd";
    // This open only tests whether the file is there; take_file searches for it again by name.
    if (name)
        take_file(*name, false);
    else
        take_file(path_fopen(kEmulatorScript, "r", SearchList::ConfigDirList) ? kEmulatorScript : "init.cmd", false);
}

void cmd_take(CommandDef& command)
{
    take_file(command.args[0].text, static_cast<std::uint8_t>(command.args[1].number_or(1)) != 0);
}

void cmd_take_abort(CommandDef& command)
{
    // An argument that yields no on or off leaves the setting as it was.
    if (const std::optional<bool> on = cmd_on_off(command.args[0]))
        scripts.ask_after_target_error = *on;
}

} // namespace kaldran::debugger
