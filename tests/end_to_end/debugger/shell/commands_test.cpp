// The commands that save and fill memory, load programs and reach the host.
#include "platform/text.h"
#include "tests/support/debugger/debugger_bench.h"
#include "tests/support/dsp/test_program.h"

#include <algorithm>

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using testing::_;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

constexpr std::string_view kProgram = R"(
        .text   1000h
start:  CALL    _main
spin:   BR      spin
        .entry  start
        .global start, spin

        .file   "prog.c"
        .struct point
        .member int x
        .member int y
        .endtype
        .typedef struct point Point
        .func   int main(), 3
_main:  PUSH    AR3
        LDI     SP,AR3
        .line   4
        LDI     1,R0
        LDI     2,R0
        .line   5
        BR      $
        .endfunc 6

        .data   1100h
_origin: .word  3, 4
        .extern struct point origin
)";

// The start-up script and the command line are fields of the bench that take effect when a test
// asks for replies, so a test may replace either of them first.
class Commands : public testing::Test {
protected:
    Commands()
    {
        // With the map off, tests can use addresses that no ma command has declared.
        bench_.start_up = "map off";
        bench_.write("build/prog.out", assemble(kProgram).coff());
    }

    // As the debugger shows a file of the bench.
    std::string shown(std::string_view name) const
    {
        // The whole path is lowered, not just the name, so "build/prog.out" ends as
        // \build\prog.out behind the bench's own lowered directory.
        std::string path = "c:" + to_lower(bench_.path(name));
        std::ranges::replace(path, '/', '\\');
        return path;
    }

    DebuggerBench bench_;
};

TEST_F(Commands, SavedMemoryHasItsLayoutAndLoadsAgain)
{
    // The length 0x40000101 saves just 0x101 words: times four bytes it is 0x100000404, whose low
    // 32 bits are 0x404. The word at 0x2100 is the last of them and gets a value of its own, to
    // mark the end of the block.
    EXPECT_EQ(bench_.reply({"fill 0x2000,0x101,0x11223344", "e *0x2100=7", "ms 0x2000,0x40000101,Dump"}), "Done");

    Bytes file = bench_.read_bytes("Dump.obj");
    ASSERT_EQ(file.size(), 70 + 0x101 * 4);
    // Bytes 4 to 7 differ from run to run and would spoil the comparison.
    store_le32(file, 4, 0); // the time
    // This keeps the 22-byte file header, the 48-byte section header and the first data word.
    file.resize(74);
    EXPECT_THAT(file,
                testing::ElementsAreArray<int>({0xC2, 0,    1,    0,   0,   0, 0,    0, 0,    0, 0, 0,
                                                0,    0,    0,    0,   0,   0, 0x0F, 0, 0x93, 0, // file header
                                                '.',  'd',  'a',  't', 'a', 0, 0,    0, 0,    0, 0, 0,
                                                0,    0x20, 0,    0,   1,   1, 0,    0, 0x46, 0, 0, 0, // section header
                                                0,    0,    0,    0,   0,   0, 0,    0, 0,    0, 0, 0,
                                                0,    0,    0,    0,   0,   0, 0,    0, 0,    0, 0, 0, //
                                                0x44, 0x33, 0x22, 0x11}));

    // A fill without a value writes zeros, so the 7 and its neighbour 0x11223344 can only come
    // from the file. It was saved as Dump and is found as dump.obj.
    EXPECT_THAT(bench_.replies({"fill 0x2000,0x101", "? *0x2100,d", "load dump.obj", "? *0x2100,d", "? *0x20ff,x"}),
                ElementsAre("", "0", _, "7", "0x11223344"));
}

TEST_F(Commands, AFailedSaveLeavesTheOlderFile)
{
    bench_.write("dump.obj", "older");
    // This replaces the "map off" of the fixture: the map stays on, with RAM from 0x2000 to
    // 0x2fff.
    bench_.start_up = "ma 0x2000,0x1000,ram";
    // The block would end at 0x30ff, past the declared RAM, so reading the target fails part way.
    EXPECT_THAT(bench_.reply({"ms 0x2f00,0x200,dump"}), testing::StartsWith("--- Memory access outside valid range"));
    EXPECT_EQ(bench_.reply({"ms 0x2000,1,Missing/dump"}), "Can't create '" + shown("missing/dump.obj") + "'");
    // The 0x1000 words need 16384 bytes and the headers, so writing fails after the file has been
    // begun.
    bench_.file_size_limit = 1000;
    EXPECT_EQ(bench_.reply({"ms 0x2000,0x1000,dump"}), "Can't create '" + shown("dump.obj") + "'");
    EXPECT_EQ(bench_.read("dump.obj"), "older");
}

TEST_F(Commands, AFillTooLongToExpressIsRefused)
{
    // 0x8000001 words of 32 bits are 0x100000020 bits. Cut to 32 bits that would be 0x20, a single
    // word, and 0x2000 would read 9. The zero shows that nothing was written.
    EXPECT_THAT(bench_.replies({"fill 0x2000,0x8000001,9", "? *0x2000,d"}), ElementsAre(Not(""), "0"));
}

TEST_F(Commands, ReloadRemembersTheLastProgramThatLoaded)
{
    bench_.debugger = {"quodb", "build/prog"};
    // The 3 in place of the 9 shows that the data was loaded again, although cd had changed the
    // directory the name was relative to. A failed load leaves no name behind for the next reload.
    EXPECT_THAT(bench_.replies({"e origin.x=9", "cd build", "reload", "? origin.x", "load none", "reload"}),
                ElementsAre("", "", _, "3", HasSubstr("not found"), "Filename required"));
}

TEST_F(Commands, SymbolsCanBeLoadedWithoutTheCode)
{
    // The symbol is known, but its memory still holds 0 instead of the program's 4.
    EXPECT_EQ(bench_.reply({"sload build/prog", "? origin.y"}), "0");
    bench_.debugger = {"quodb", "-s", "build/prog"};
    // After -s, reload brings in the code as well, and restart takes the PC from the .entry
    // address.
    EXPECT_THAT(bench_.replies({"? origin.y", "reload", "? origin.y", "e pc=5", "restart", "? pc,x"}),
                ElementsAre("0", _, "4", "", "", "0x00001000"));
}

TEST_F(Commands, ModulesAreListedAndChosen)
{
    const std::string path = shown("build/prog.out");
    // A module is chosen by its file name without directory or extension. The rule is as long as
    // the words "Object modules", 14 characters.
    EXPECT_THAT(bench_.replies({"mod", "load build/prog", "mod", "mod prog", "mod other"}),
                ElementsAre("No modules loaded", _, "Object modules\n" + std::string(14, '\xC4') + "\n" + path,
                            "Current object module is " + path, "Module other not found"));
}

TEST_F(Commands, BreakpointsAreListedWithTheirLines)
{
    bench_.write("build/prog.c", "\n\nmain() {\n1;\nfor (;;);\n}\n");
    bench_.debugger = {"quodb", "build/prog"};
    const std::string source = "\"" + shown("build/prog.c") + "\"";
    EXPECT_EQ(bench_.reply({"bl"}), "-- No breakpoints currently set");
    EXPECT_THAT(bench_.reply({"ba 0x1004", "ba 0x1005", "ba spin", "ba 0x1800", "bl"}),
                ContainsRegex("^Address  \tSymbolic Information\n[^\n]+\n00001004"));
    EXPECT_THAT(bench_.log(),
                HasSubstr(";00001004   \tin main, at line 4, " + source + "\n" + //
                          ";00001005   \tin main, in line 4, " + source + "\n" + ";00001001   \tspin\n;00001800"));
}

TEST_F(Commands, TypesAreDescribedAndOnlyScalarsWatched)
{
    bench_.debugger = {"quodb", "build/prog"};
    const std::string invalid = "Invalid watch expression";
    // A structure can be described but not watched, whereas its address or one of its members has
    // a single value to show.
    EXPECT_THAT(bench_.replies({"? Point", "disp point", "whatis origin", "whatis 1+2", "disp origin", "disp origin.y",
                                "wa main", "wa origin", "wa &origin", "expr (1+2)*3", "? prog"}),
                ElementsAre(HasSubstr("typedef"), HasSubstr("int y;"), HasSubstr("struct point origin;"), "", "", "4",
                            invalid, invalid, "", EndsWith("\n(1+2)*3"), "Invalid argument"));
}

TEST_F(Commands, UseAddsEachDirectoryOnceAndFindsMissingSources)
{
    bench_.write("Src/prog.c", "\n\nmain() {\n1;\nfor (;;);\n}\n");
    bench_.debugger = {"quodb", "-i", "Other", "build/prog"};
    // "./src/" names the directory already added as "Src", so it is listed once, after the
    // program's own directory and the one from -i.
    EXPECT_THAT(
        bench_.replies({"ba main", "use Src", "use ./src/", "use", "bl"}),
        ElementsAre("", "", "", shown("build/") + "\nOther\n" + shown("src"), EndsWith(shown("src/prog.c") + "\"")));

    std::vector<std::string> lines;
    for (char name = 'a'; lines.size() < 19; ++name)
        lines.push_back(std::string("use ") + name);
    const std::vector<std::string> replies = bench_.replies(lines);
    // These replies belong to r and s: the eighteenth directory is still accepted and the
    // nineteenth refused.
    EXPECT_THAT(std::vector(replies.end() - 2, replies.end()), ElementsAre("", "Too many paths"));
}

TEST_F(Commands, VersionDebugAndSafeHalt)
{
    // Pause waits for a key and swallows the x, so the line that follows runs as "? 1".
    EXPECT_THAT(bench_.replies({"version x", "version +", "debug On", "mix", "debug ON", "asm", "debug off", "mix",
                                "safehalt oN", "safehalt 1", "pause", "x? 1"}),
                ElementsAre(AllOf(testing::StartsWith("QDSP3x Debugger Version 5.11\n"), Not(HasSubstr("Core"))),
                            EndsWith("Core debugger version 3.34\nCompiled for : MSDOS\nCompiled with: C I/O"), "", "",
                            "", HasSubstr("Change mode to 00400000"), "", "", "", "Invalid flag [on/off]", "", "1"));
}

TEST_F(Commands, SoundIsSwitchedAndFlistSaysNothing)
{
    EXPECT_THAT(bench_.replies({"sound on", "sound loud", "sound Off", "flist"}),
                ElementsAre("Sound enabled", "", "Sound disabled", ""));
}

TEST_F(Commands, DirectoriesAreListedAndChanged)
{
    bench_.write("Data/a.txt", "12345");
    bench_.write("Data/sub/b", "");
    // A fixed time makes the listing predictable; 3 February 2031 is shown as 02-03-31.
    ASSERT_EQ(bench_.run({"touch", "-t", "203102030405.06", "Data/a.txt"}).status, 0);
    const std::string file_line = "a.txt           5         02-03-31  04:05:06\n";
    EXPECT_THAT(
        bench_.replies({"dir data\\*.TXT", "dir *.none", "chdir data", "dir", "cd q:", "cd c:", "cd none", "cd"}),
        ElementsAre(testing::MatchesRegex(file_line + "     1 File\\(s\\)   [0-9]+ bytes free"), "", "",
                    AllOf(HasSubstr(file_line + "sub             <dir>     "), HasSubstr(" 2 File(s)")),
                    "Cannot change directory", "", "Cannot change directory", EndsWith("\\Data")));
}

TEST_F(Commands, SystemReportsNothingForACommandThatRan)
{
    // The exit status 3 brings no message, and the quotes keep the comma and the semicolon within
    // one argument.
    EXPECT_EQ(bench_.script("system \"echo a,b >made; exit 3\"\necho goes on"), "goes on\n");
    EXPECT_EQ(bench_.read("made"), "a,b\n");
}

} // namespace
} // namespace kaldran::test
