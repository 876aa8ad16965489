/*
 * Checks the command window: its output, the input line, the log, target errors and the parsing of
 * arguments. Tests print texts or play keys, then read the scripted screen or ask last_message,
 * where 0 is the newest line and larger numbers go back. A leading \r in a text starts a new line,
 * while a text without it continues the last one if it fits.
 */
#include "debugger/shell/commands/command_table.h"
#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/ui/command_line.h"
#include "debugger/shell/ui/command_window.h"
#include "debugger/shell/ui/message_text.h"
#include "debugger/target/control/host_target.h"
#include "tests/debugger/shell/ui/scripted_screen.h"
#include "tests/support/scratch_folder.h"

namespace kaldran::debugger {
namespace {

using CommandWindow = ScreenTest;

constexpr int kNewestRow = 22;
constexpr int kInputRow = 23;

TEST_F(CommandWindow, TextsContinueALineWhileTheyFit)
{
    cmd_printf(FIELD_TEXT, "\rone");
    // The tab is not shown but separates name, in colour 0x03, from the text in the error colour
    // 0x4F. The %s inside the argument is not expanded again.
    cmd_printf(ERROR_MSG, "name\t%s", "100%s");
    EXPECT_EQ(text_at(kNewestRow, 1, 14), "one name100%s ");
    EXPECT_EQ(attribute_at(kNewestRow, 5), 0x03);
    EXPECT_EQ(attribute_at(kNewestRow, 9), 0x4F);

    // Too long to continue the line, so it gets one of its own, cut at the window's edge and not
    // wrapped.
    cmd_print(FIELD_TEXT, std::string(1000, 'x'));
    EXPECT_EQ(text_at(kNewestRow - 1, 1, 3), "one");
    EXPECT_EQ(text_at(kNewestRow, 33, 4), "xx▼▒");
}

TEST_F(CommandWindow, KeepsSixtyLinesAndJumpsToANewOne)
{
    for (int line = 1; line <= 61; ++line)
        cmd_printf(FIELD_TEXT, "\rline %d", line);
    play(std::vector<Step>(20, kKeyPageUp));
    EXPECT_EQ(text_at(18, 1, 7), "line 2 ");

    cmd_printf(FIELD_TEXT, "\rnews");
    EXPECT_EQ(text_at(kNewestRow - 1, 1, 7) + text_at(kNewestRow, 1, 4), "line 61news");

    cmd_drop_hidden_lines();
    EXPECT_EQ(last_message(4), "line 58");
    EXPECT_EQ(last_message(5), "");
}

TEST_F(CommandWindow, EditsTheLine)
{
    // Delete at the end of the line removes the last character: abcd becomes abc, and after the
    // step left Backspace takes the b. In the last two cases the third Tab finds nothing older and
    // stays on first, so Shift-Tab goes to second.
    const struct {
        std::vector<Step> keys;
        std::string_view line;
    } cases[] = {
        {{"abc", kKeyLeft, kKeyLeft, "X"}, "aXc"},
        {{"abc", kKeyHome, kKeyInsert, "XY", kKeyEnd, "Z"}, "XYabcZ"},
        {{"abc", kKeyHome, kKeyInsert, kKeyRight, "X"}, "aXc"},
        {{"abcd", kKeyDelete, kKeyLeft, kKeyBackspace}, "ac"},
        {{"one two three", kKeyCtrlLeft, kKeyCtrlLeft, "T", kKeyCtrlRight, control_key('K')}, "one Two "},
        {{"abc", kKeyEscape, "d"}, "d"},
        {{"first\r", "second\r", kKeyTab, kKeyTab, kKeyTab}, "first"},
        {{"first\r", "second\r", kKeyTab, kKeyTab, kKeyShiftTab}, "second"},
    };
    for (const auto& [keys, line] : cases) {
        play(keys);
        EXPECT_EQ(text_at(kInputRow, 1, 20), pc_format(">>> %-16s", line));
        play({kKeyEscape});
    }
}

TEST_F(CommandWindow, ALongLineSlidesAndEndsAt131Characters)
{
    // 128 dashes and 12 letters are typed, but only abc still fits. The line has slid left so that
    // its end stays in view.
    play({std::string(128, '-') + "abcdefghijkl"});
    EXPECT_EQ(cmd_input_length(), 131U);
    EXPECT_EQ(text_at(kInputRow, 30, 5), "-abc ");
    play({kKeyHome, kKeyInsert, "x"});
    EXPECT_EQ(cmd_input_length(), 131U);
    EXPECT_EQ(text_at(kInputRow, 1, 6), ">>> x-");
}

TEST_F(CommandWindow, GetsTheCharactersWhicheverWindowIsActive)
{
    open_grid("OTHER", {1, 0, 5, 20});
    // function_key(2) runs the line again, so message 1 is the second echo and message 2 the error
    // of the first run.
    play({"nonsense\r", function_key(2)});
    EXPECT_EQ(last_message(1), "nonsense");
    EXPECT_EQ(last_message(2), "Command \"NONSENSE\" not found");
}

TEST_F(CommandWindow, TheLogHasCommandsAsLinesAndOutputAsComments)
{
    const test::ScratchFolder folder;
    cmd_set_active_list(cmd_debug_list());
    folder.write("session.log", "old");

    cmd_execute("dlog " + folder.path("session.log") + ",a");
    cmd_printf(FIELD_TEXT, "\rsaid\nquit");
    cmd_printf(FIELD_TEXT, "more");
    play({"dlog Close\r"});
    cmd_printf(FIELD_TEXT, "\rnot logged");
    // The line break is written before each line, so the old text is completed first and the file
    // ends without one. The quit was printed, not typed, and so must be a comment.
    EXPECT_EQ(folder.read("session.log"), "old\n;said\n;quit more\ndlog Close\n;dlog Close");

    // The case of the mode counts: a capital A empties the file as w does.
    for (const auto& [mode, kept] : {std::pair{"A", ""}, {"w", ""}, {"append", "again\n"}}) {
        folder.write("mode.log", "again\n");
        cmd_execute(pc_format("dlog %s,%s", folder.path("mode.log").c_str(), mode));
        cmd_execute("dlog close");
        EXPECT_EQ(folder.read("mode.log"), kept) << mode;
    }

    cmd_execute("dlog " + folder.path("no/such.log"));
    EXPECT_EQ(last_message(), "Cannot open log file");

    // This device opens but refuses every write, so the failure shows only at the flush.
    cmd_execute("dlog /dev/full");
    cmd_printf(FIELD_TEXT, "\rlost");
    cmd_log_flush();
    EXPECT_EQ(last_message(), "Cannot write log file");
}

TEST_F(CommandWindow, ErrorsBeepWhileTheSoundIsOn)
{
    cmd_set_sound(true);
    cmd_printf(ERROR_MSG, "\rbad");
    cmd_printf(FIELD_TEXT, "\rfine");
    cmd_set_sound(false);
    cmd_printf(ERROR_MSG, "\rbad");
    EXPECT_EQ(beeps(), 1);
}

TEST_F(CommandWindow, TargetErrorsAreReportedNewestFirst)
{
    const auto error = [](int code, std::uint32_t classes = TGT_ERRC_MEMORY) {
        return TargetError{static_cast<TargetErrorCode>(code), classes, 7, 0x1234};
    };
    std::vector<TargetError>& stack = tgt_target().errors;
    // The back of the vector is the newest. UpToFatal reports -2140 and -2142 and leaves the fatal
    // error for the next call; -2142 has no text of its own and is shown by its number.
    stack = {error(-2148, TGT_ERRC_FATAL), error(-2142), error(-2140)};
    EXPECT_EQ(dbg_report_target_errors(ErrorReport::UpToFatal), 2);
    EXPECT_EQ(last_message(1), " --- Memory access error at 00001234");
    EXPECT_EQ(last_message(), " --- TARGET ERROR:#-2142,cmd:7,addr:1234");
    EXPECT_EQ(dbg_report_target_errors(ErrorReport::Everything), 1);
    EXPECT_EQ(last_message(), " --- Emulator not communicating with target");

    stack = {error(-2140), error(-2131, TGT_ERRC_NOTICE)};
    EXPECT_EQ(dbg_report_target_errors(ErrorReport::Everything), 2);
    EXPECT_EQ(dbg_shell().pending, WIN_F_REGISTERS);
    EXPECT_EQ(last_message(), " --- Emulator not communicating with target") << "a notice silences what lies under it";

    ASSERT_NE(dbg_shell().real_time_rate, 0);
    stack = {error(-1200)};
    EXPECT_EQ(dbg_report_target_errors(ErrorReport::Everything), 1);
    EXPECT_EQ(last_message(), " --- Processor access timeout at 00001234");
    EXPECT_EQ(dbg_shell().real_time_rate, 0) << "the real-time refresh stops";
    dbg_shell().real_time_rate = kRealTimeRefreshRate;
}

TEST_F(CommandWindow, TheAbortPollAnswersOnlyToWhatItIsAskedFor)
{
    // con_idle takes in the scripted step before the poll looks for it. The poll also uses up a
    // key that does not abort, as the empty queue after x shows.
    const auto poll_after = [](const Step& step, EventMask classes) {
        script({step});
        con_idle();
        return dbg_poll_abort(classes, kAbortKey, "\rUser halt");
    };
    EXPECT_FALSE(poll_after("x", kAllEvents));
    EXPECT_EQ(con_peek_key(), std::nullopt);
    EXPECT_FALSE(poll_after(left_down(3, 3), kKeyEvents));
    EXPECT_TRUE(poll_after(left_down(3, 3), kKeyEvents | kPressEvents));
    EXPECT_EQ(dbg_input_state().kind, EV_LEFT_DOWN | EV_RIGHT_UP);
    EXPECT_FALSE(poll_after(buttons_up(3, 3), kKeyEvents | kPressEvents));
    EXPECT_TRUE(poll_after(kKeyEscape, kKeyEvents));
    EXPECT_EQ(last_message(), "User halt");
}

TEST_F(CommandWindow, ShowsUtf8NamesBesideThePcsOwnCharacters)
{
    // Bytes that are not UTF-8 are shown as PC characters. C4 B4 would be valid UTF-8 by itself,
    // yet here it belongs to the run of line characters, and the final C3 has nothing after it.
    cmd_print(FIELD_TEXT, "\rbüro \xC4\xC4\xC4\xB4 ±5µs \xC3");
    EXPECT_EQ(text_at(kNewestRow, 1, 17), "büro ───┤ ±5µs ├ ");
}

TEST(MessageText, GrowsAtItsEnd)
{
    std::string text = "a";
    // Blanks become zero bytes only in the words appended last, so the one before %s7 stays.
    util_append_words(str_appendf(text, " %s%d", "%s", 7), " b c");
    EXPECT_EQ(text, std::string_view("a %s7\0b\0c", 9));
}

TEST_F(CommandWindow, AnArgumentOfTheWrongFormIsRefused)
{
    const struct {
        ArgKind form;
        std::string_view text;
        std::string_view refusal;
    } cases[] = {
        {ARG_REGISTER, "ar3", ""},          {ARG_REGISTER, "ar3+1", "Register required"}, {ARG_LVALUE, "*0x100", ""},
        {ARG_LVALUE, "1", "Lval required"}, {ARG_FUNCTION, "0x100", "Function required"},
    };
    for (const auto& [form, text, refusal] : cases) {
        // Begins an empty line, so that last_message is empty when the argument is accepted.
        cmd_print(FIELD_TEXT, "\r");
        ArgDesc argument = {.kind = static_cast<ArgKind>(ARG_EXPR | ARG_PARSE_ONLY | form)};
        EXPECT_EQ(cmd_parse_arg_text(argument, text), refusal.empty()) << text;
        EXPECT_EQ(last_message(), refusal) << text;
    }
}

} // namespace
} // namespace kaldran::debugger
