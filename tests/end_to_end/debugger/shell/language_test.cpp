// Command lines, aliases and scripts.
#include "tests/support/debugger/debugger_bench.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

// Most tests are dialogues or scripts with their exact output. The map is off, so memory commands
// work until a test turns it on.
class Language : public testing::Test {
protected:
    Language() { bench_.start_up = "map off"; }

    // Types each line in turn, and expects the reply beside it.
    void expect_replies(const std::vector<std::pair<std::string, std::string>>& dialogue)
    {
        // The lines go to the debugger together, so a reply may depend on registers, aliases or
        // memory set by an earlier line.
        std::vector<std::string> lines;
        for (const auto& [line, reply] : dialogue)
            lines.push_back(line);
        const std::vector<std::string> replies = bench_.replies(lines);
        // The loop indexes the replies by line, so it must not run when some are missing; the log
        // then shows where the dialogue stopped.
        ASSERT_EQ(replies.size(), lines.size()) << bench_.log();
        for (std::size_t index = 0; index < lines.size(); ++index)
            EXPECT_EQ(replies[index], dialogue[index].second) << lines[index];
    }

    DebuggerBench bench_;
};

TEST_F(Language, ArgumentsAreParsedByTheirKind)
{
    // The fills are checked by the sum that follows. A length of 2.9 counts as 2 and puts 5 in
    // 0x1000 and 0x1001, an empty length leaves 0x1001 alone, and the two lines with syntax errors
    // write nothing. So 0x1001 and 0x1002 add up to 5 + 0. Percent signs in a wrong command come
    // back as typed, and quotes let a file name hold commas and semicolons.
    expect_replies({
        {"  Eval r1 = 6 ; the rest is a comment", ""},
        {"?r1*7", "42"},
        {"evaluate", "Command \"EVALUATE\" not found"},
        {"%s%n", "Command \"%\" not found"},
        {"? 1,z", "Unrecognized format: z"},
        {"? 1/0", "Invalid argument"},
        {"? 1.5e", "Bad float constant 1.5000000e+00"},
        {"fill 0x1000,2.9,5", ""},
        {"fill 0x1000,,9", ""},
        {"fill 0x1000 1 2", "Syntax error"},
        {"fill 0x1001,1 7", "Syntax error"},
        {"? 6 7", "Syntax error"},
        {"? *0x1001 + *0x1002,d", "5"},
        {"take runs/7e/{a/x,0", "Cannot open file: \"runs/7e/{a/x.cmd\""},
        {"take \"a, b; c\"", "Cannot open file: \"a, b; c.cmd\""},
        {"map on", ""},
        {"? *0x1000", "Invalid Address"},
        {"dasm 0x1000", "Invalid address\n --- Memory access outside valid range: 00001000"},
    });
}

TEST_F(Language, AMissingArgumentIsAskedFor)
{
    // The second line is taken as the missing argument, not as a command.
    EXPECT_EQ(bench_.reply({"?", "6*7"}), "42");
}

TEST_F(Language, AliasesSubstituteTheirParameters)
{
    // SUM 20, 3,10 becomes "e r2=20+3;? r2%10", since %% stands for one percent sign, and 23 % 10
    // is 3. The bare ? at the end of show takes the caller's arguments, while seven, which has its
    // own, ignores the +1. Four times 40 digits make wide about 165 characters long, more than the
    // command buffer takes. The parameter number in none is larger than 64 bits can hold.
    expect_replies({
        {"alias sum,\"e r2=%1+%2;? r2%%%3\"", ""},
        {"SUM 20, 3,10", "3"},
        {"alias show,\"e r2=9;?\"", ""},
        {"show r2+1,u", "10"},
        {"alias seven,? 7", ""},
        {"seven +1", "7"},
        {"alias Sum", "\"SUM\" aliased as \"e r2=%1+%2;? r2%%%3\""},
        {"alias wide,? %1+%1+%1+%1", ""},
        {"wide " + std::string(40, '0'), "Command Buffer Overflow"},
        {"alias none,? 1%99999999999999999999999", ""},
        {"none 2", "1"},
    });
}

TEST_F(Language, AnAliasSurvivesWhatItsOwnCommandsDo)
{
    // The second call of again gives the same reply as the first, so a detected loop leaves no
    // state behind. The alias once removes itself while its text is running, and the rest of that
    // text must still run.
    expect_replies({
        {"alias again,\"? 1;again\"", ""},
        {"again", "1\nAlias Loop"},
        {"again", "1\nAlias Loop"},
        {"alias once,\"unalias *;? 2\"", ""},
        {"once", "2"},
        {"once", "Command \"ONCE\" not found"},
    });
}

TEST_F(Language, CommandsAndBuiltInAliasesCannotBeReplaced)
{
    const std::string rule(8, '\xC4');
    // Defining b twice replaces its text, and removing A ignores case, so the final listing has B
    // alone. The name e is usable as a command but is not among the aliases that unalias can
    // remove.
    expect_replies({
        {"alias step,run", "\"STEP\" is a command name"},
        {"alias cd,dir", "\"CD\" is a command name"},
        {"alias *,dir", "Invalid alias name"},
        {"unalias e", "Alias 'E' not found"},
        {"alias a,dir", ""},
        {"alias b,dir", ""},
        {"alias b,bl", ""},
        {"unalias A", ""},
        {"alias a", "\"A\" not aliased"},
        {"alias", "Alias          \tCommand\n" + rule + "         \t" + rule + rule + rule + "\nB            --> bl"},
    });
}

TEST_F(Language, BlocksChooseAndRepeatLines)
{
    // A count is cut to a whole number: 1.5 runs once, 0 and -1 not at all. A comparison is
    // evaluated again before each pass, so r1++ inside the body ends the loop after 0, 1 and 2. In
    // a skipped body a stray else or endif goes unreported. Echo drops one blank after its name
    // and keeps the rest, a semicolon included.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"loop 3\n\techo a\nendloop\necho b", "a\na\na\nb\n"},
        {"loop 0\necho a\nendloop\nloop -1\necho b\nendloop\nloop 1.5\necho c\nendloop", "c\n"},
        {"e r1=0\nloop r1<3\nif r1++&1\necho odd\nelse\necho even\nendif\nendloop", "even\nodd\neven\n"},
        {"if 0\nloop 2\necho a\nendloop\nelse\nloop 2\necho b\nendloop\nendif", "b\nb\n"},
        {"loop 0\nelse\nendif\nendloop", ""},
        {"if 0.0\necho a\nendif\nif 1.0\necho b\nendif", "b\n"},
        {"IFPROC q30\necho a\nendif\nifproc q31\necho b\nelse\necho c\nendif", "a\nc\n"},
        {"echo\r\n  ECHO  100%s; 1e {\r\n", "\n 100%s; 1e {\n"},
    };
    for (const auto& [script, output] : cases)
        EXPECT_EQ(bench_.script(script), output) << script;
}

TEST_F(Language, MalformedBlocksAreReportedAndTheScriptGoesOn)
{
    const std::string invalid = "Invalid conditional block\n";
    // Each stray closing word gets its own message. A block still open at the end of the script
    // has run its lines once, even for loop 2, because no endloop sent it back.
    const std::pair<std::string_view, std::string> cases[] = {
        {"endif\nelse\nendloop\necho a", invalid + invalid + invalid + "a\n"},
        {"if 1\nif 0\necho a\nendif", invalid + "a\n"},
        {"if 0 0\necho a\nendif", invalid + "a\n"},
        {"loop 1/0\necho a\nendloop", invalid},
        {"loop 1 2\necho a\nendloop", ""},
        {"if 1\necho a", "a\nOpen conditional block\n"},
        {"loop 2\necho a", "a\nOpen conditional block\n"},
    };
    for (const auto& [script, output] : cases)
        EXPECT_EQ(bench_.script(script), output) << script;
}

TEST_F(Language, TakeEchoesUnlessToldNotToAndSearchesDDir)
{
    bench_.write("scripts/Inner.cmd", "if 1\n? 5\nendif\n");
    bench_.environment["D_DIR"] = "nowhere;scripts";
    // The name gets .cmd, is matched without regard to case and is found in the second directory
    // of D_DIR. The echo shows the command before its answer but leaves out the if and endif
    // around it.
    EXPECT_THAT(bench_.replies({"take inner", "take inner.cmd,0"}), ElementsAre("? 5  5", "5"));
}

TEST_F(Language, ALongScriptLineIsReadInPieces)
{
    // The blanks bring the first command to 131 characters. The break falls among them or at their
    // end, so "echo b" starts a piece of its own and runs as a command.
    EXPECT_EQ(bench_.script("echo a" + std::string(125, ' ') + "echo b"), "a\nb\n");
}

TEST_F(Language, ElevenScriptsCanRunAtOnce)
{
    // The script counts in r1 and then takes itself, so the count of 11 is the number of scripts
    // open when the next one was refused.
    bench_.write("deep.cmd", "e r1++\ntake deep,0\n");
    EXPECT_THAT(bench_.replies({"e r1=0", "take deep,0", "? r1"}), ElementsAre("", "Take file stack too deep", "11"));
}

TEST_F(Language, EscapeStopsEveryRunningScript)
{
    bench_.write("outer.cmd", "take inner,0\necho outer goes on\n");
    // This loop has no end of its own; the escape typed ahead of "? 1" stops it, and the outer
    // script does not go on either.
    bench_.write("inner.cmd", "loop 1==1\nendloop\n");
    EXPECT_THAT(bench_.replies({"take outer,0", "\033? 1"}), ElementsAre("Aborted by user", "1"));
}

TEST_F(Language, TakeAbortAsksAfterATargetError)
{
    bench_.write("faulty.cmd", "map on\ndasm 5\necho goes on\n");
    const std::string question = "\nDo you with to continue[y/n]";
    // The x is no answer, so the question appears a second time before n aborts.
    EXPECT_THAT(bench_.replies({"take_abort On", "take faulty,0", "xn"})[1],
                EndsWith("dasm 5\nTarget error during take file" + question + question + "\nAborted by user"));
    EXPECT_THAT(bench_.replies({"take_abort on", "take faulty,0", "y"})[1], EndsWith(question + "\ngoes on"));
    // A wrong flag leaves the setting as it was, which is off, so the script passes over the error
    // without asking.
    EXPECT_THAT(bench_.replies({"take_abort maybe", "take faulty,0"}),
                ElementsAre("Invalid flag [on/off]", HasSubstr("Invalid address\ngoes on")));
}

TEST_F(Language, TheStartUpScriptIsTheNamedOneElseEmuinitElseInit)
{
    const auto run_script = [&](const CommandLine& command) {
        EXPECT_EQ(bench_.run(command).status, 0);
        return bench_.read("ran.log");
    };
    bench_.write("init.cmd", "dlog ran.log\necho init");
    // The log puts a semicolon before output, and the single entry shows that dlog began the file
    // anew.
    EXPECT_EQ(run_script({"quodb"}), "\n;init");
    bench_.write("emuinit.cmd", "dlog ran.log\necho emuinit");
    // Both files are present now, and emuinit.cmd goes first.
    EXPECT_EQ(run_script({"quodb"}), "\n;emuinit");

    // The comma and the semicolon would end an unquoted argument of a command, but here they
    // belong to the file name.
    const std::string long_name = std::string(200, 'd') + "/a,b;c";
    bench_.write(long_name + ".cmd", "dlog ran.log\necho named");
    EXPECT_EQ(run_script({"quodb", "-t", long_name}), "\n;named");
    bench_.environment["D_OPTIONS"] = "-tinit";
    // The script named in D_OPTIONS wins over the one on the command line.
    EXPECT_EQ(run_script({"quodb", "-t", long_name}), "\n;init");
}

TEST_F(Language, AScriptKeepsItsLettersAndLosesWhatCannotBePrinted)
{
    // The byte order mark disappears, and the tab, the DEL, the byte C4 that starts no valid UTF-8
    // sequence and the no-break space leave blanks, while the Cyrillic letters stay.
    bench_.write("büro.cmd", "\uFEFFecho a\tb\x7F\xC4\u00A0мир\r\n");
    EXPECT_EQ(bench_.script("take büro,0"), "a b    мир\n");
}

} // namespace
} // namespace kaldran::test
