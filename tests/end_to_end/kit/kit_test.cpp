// The kit as a new user meets it: installed, and with the README in hand.

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/program.h"
#include "tests/support/terminal_session.h"

#include <gtest/gtest.h>

namespace kaldran::test {
namespace {

constexpr std::string_view kShellPrompt = "$ ";
constexpr std::string_view kDebuggerPrompt = ">>> ";

// A shell command of one of the README's console blocks, and the lines below it: what to type, and what then shows.
struct Example {
    std::string command;
    std::vector<std::string> lines;
};

std::vector<Example> readme_examples()
{
    std::vector<Example> examples;
    bool in_block = false;
    for (const std::string& line : lines_of_file(source_path("README.md"))) {
        if (line.starts_with("```"))
            in_block = line == "```console";
        else if (in_block && line.starts_with(kShellPrompt))
            examples.push_back({line.substr(kShellPrompt.size())});
        else if (in_block)
            examples.back().lines.push_back(line);
    }
    return examples;
}

class InstalledKit : public testing::Test {
protected:
    void SetUp() override
    {
        // "cmake --install" would also write its manifest into the build folder.
        for (const std::string_view folder :
             {"debugger", "emuload", "boards", "sectfile", "loaders", "boardtest", "nethost", "examples"}) {
            const CommandLine install = {KALDRAN_CMAKE, "--install", build_path(folder), "--prefix", bench.path()};
            ASSERT_EQ(bench.run(install).status, 0) << folder;
        }
        bench.environment["PATH"] = bench.path("bin:") + environment_value("PATH").value_or("");
    }

    void follow(const Example& example)
    {
        TerminalSession session(bench, {"sh", "-c", "cd share/kaldran/examples && " + example.command}, 40);
        for (const std::string& line : example.lines) {
            // Keys typed ahead are lost while the debugger is busy, so each command waits for an empty prompt.
            if (line.starts_with(kDebuggerPrompt)) {
                ASSERT_TRUE(session.wait_for(">>>   ")) << session.screen().text();
                const std::string command = line.substr(kDebuggerPrompt.size());
                session.type(command);
                ASSERT_TRUE(session.wait_for(line)) << line << "\n" << session.screen().text();
                session.type(keys::kEnter);
            } else {
                ASSERT_TRUE(session.wait_for(line)) << line << "\n" << session.screen().text();
            }
        }
        EXPECT_EQ(session.wait_for_exit(), 0) << session.screen().text();
    }

    Workbench bench;
};

TEST_F(InstalledKit, HasTwentyProgramsAndTheReadmeListsThem)
{
    const Bytes readme = read_file(source_path("README.md")).value();
    const std::vector<FolderEntry> programs = list_folder(bench.path("bin/*"));
    EXPECT_EQ(programs.size(), 20U);
    for (const FolderEntry& program : programs)
        EXPECT_NE(text_of(readme).find("`" + program.name + "`"), std::string::npos) << program.name;
}

TEST_F(InstalledKit, DoesWhatTheReadmeShows)
{
    const std::vector<Example> examples = readme_examples();
    ASSERT_FALSE(examples.empty());
    for (const Example& example : examples)
        ASSERT_NO_FATAL_FAILURE(follow(example)) << example.command;
}

} // namespace
} // namespace kaldran::test
