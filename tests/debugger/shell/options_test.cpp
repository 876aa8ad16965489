/*
 * Checks how option words and the text of the environment become DebuggerOptions. The environment
 * is read after the words, so its settings replace theirs unless -x has stopped the reading. The
 * build decides which options exist and how large a screen may be, so the same word can mean
 * different things in the two builds here.
 */
#include "debugger/shell/option_reader.h"

#include <gtest/gtest.h>

namespace kaldran::debugger {
namespace {

constexpr ProfilerMode kProfiler{};
constexpr DebuggerBuild kTextBuild{.max_rows = 50, .max_columns = 80};
constexpr DebuggerBuild kWindowBuild{
    .max_rows = 60, .max_columns = 132, .has_font_option = true, .profiler = &kProfiler};

DebuggerOptions parse(const std::vector<std::string>& words, const DebuggerBuild& build = kTextBuild,
                      std::string_view d_options = {})
{
    return dbg_parse_options(words, d_options, build);
}

TEST(Options, FlagLettersShareAWordUntilOneEndsIt)
{
    const DebuggerOptions flags = parse({"-cOa1sv@"});
    EXPECT_TRUE(flags.load_bss && flags.c_io && flags.symbols_only && flags.lazy_symbols && flags.key_injection);
    // p takes the rest of its word as a hexadecimal number, and r and m end theirs, so the s and o
    // behind them set nothing.
    const DebuggerOptions ended = parse({"-cp300", "-rs", "-mino"});
    EXPECT_EQ(ended.io_base, 0x300);
    EXPECT_TRUE(ended.load_bss && ended.real_time && ended.minimal_display);
    EXPECT_FALSE(ended.symbols_only || ended.c_io);
}

TEST(Options, AValueIsTheRestOfTheWordOrTheNextOne)
{
    // The numbers after -k, -Wp and -WP3 are values too; one left over would become the program,
    // which is the first loose word. The prompt keeps 8 characters, and -I takes -lib despite its
    // dash.
    const DebuggerOptions options =
        parse({"-p", "320",  "-n", "q31-and-more", "-isrc",  "-I", "-lib", "-k",    "5", "-Wp", "1",
               "2",  "-WP3", "4",  "-Wi",          "-debug", "2",  "prog", "other", "-t"});
    EXPECT_EQ(options.io_base, 0x320);
    EXPECT_EQ(options.prompt, "q31-and-> ");
    EXPECT_EQ(options.source_dirs, (std::vector<std::string>{"src", "-lib"}));
    EXPECT_EQ(options.debug_level, 2);
    EXPECT_EQ(options.program, "prog");
    EXPECT_EQ(options.startup_script, std::nullopt);
}

TEST(Options, DebugIsSpeltInLowerCase)
{
    // -DEBUG is the option D with the value EBUG, so no level is read and 3 becomes the program.
    const DebuggerOptions options = parse({"-DEBUG", "3", "-display", "other"});
    EXPECT_EQ(std::tuple(options.debug_level, options.display_name, options.program), std::tuple(0, "EBUG", "3"));
}

TEST(Options, ScreenSizesStayWithinWhatTheBuildCanShow)
{
    // 70 rows become 50 or 60 depending on the build, and 100 columns become 80 in the text build
    // only. A missing or negative size gives the minimum.
    const std::tuple<std::vector<std::string>, const DebuggerBuild*, int, int> cases[] = {
        {{"-b"}, &kTextBuild, 43, 80},
        {{"-bB"}, &kTextBuild, 50, 80},
        {{"-bL70", "-bW100"}, &kTextBuild, 50, 80},
        {{"-bl70", "-bw100"}, &kWindowBuild, 60, 100},
        {{"-bL", "-bW-3"}, &kWindowBuild, kMinScreenRows, kMinScreenColumns},
    };
    for (const auto& [words, build, rows, columns] : cases) {
        const DebuggerOptions options = parse(words, *build);
        EXPECT_EQ(std::tuple(options.screen_rows, options.screen_columns, options.load_screen_config),
                  std::tuple(rows, columns, false))
            << words[0];
    }
}

TEST(Options, FontAndProfilerBelongToTheWindowBuild)
{
    const DebuggerOptions window = parse({"-font", "2", "-PROFILE"}, kWindowBuild);
    EXPECT_EQ(std::tuple(window.font_height, window.profiler), std::tuple(4, true));
    EXPECT_TRUE(parse({"-pprofile"}, kWindowBuild).profiler);
    // In this build -font16 is f with the value ont16, and -profile is p with rofile, which is no
    // number and leaves 0x240.
    const DebuggerOptions text = parse({"-font16", "-profile"});
    EXPECT_EQ(std::tuple(text.board_file, text.io_base, text.profiler), std::tuple("ont16", 0x240, false));
}

TEST(Options, TheEnvironmentIsReadLastUnlessStopped)
{
    EXPECT_EQ(parse({"-p", "250"}, kTextBuild, " -p\t300 ").io_base, 0x300);
    EXPECT_EQ(parse({"-p", "250", "-x"}, kTextBuild, "-p 300").io_base, 0x250);
    EXPECT_EQ(parse({}, kTextBuild, "-p260 -x -p300").io_base, 0x260);

    // The last -t does not fetch its value from the environment, so prog is the program and not
    // the script.
    const DebuggerOptions unfinished = parse({"-t"}, kTextBuild, "prog");
    EXPECT_EQ(std::tuple(unfinished.startup_script, unfinished.program), std::tuple(std::nullopt, "prog"));
}

} // namespace
} // namespace kaldran::debugger
