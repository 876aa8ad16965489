// The commands that replace a file, on a disk that fills up at one place after another.
#include "tests/support/process.h"

#include <gtest/gtest.h>

namespace kaldran::test {
namespace {

constexpr std::string_view kOlder = "the older file";

// Each of the writes that a file takes holds at least this much, but for the last.
constexpr std::size_t kWriteSize = 4096;

struct Save {
    const char* name;
    CommandLine program;
    std::string keys;
    std::string file;
    CommandLine before = {};
};

const Save kSaves[] = {
    {"Ssave", {"quodb"}, "ssave saved.clr\n", "saved.clr"},
    {"Ms", {"quodb"}, "map off\nms 0x2000,0x1400,saved\n", "saved.obj"},
    {"Vac", {"quodbw", "-profile", build_path("examples/demo.out")}, "malf main\nvac saved.txt\n", "saved.txt"},
    {"Vaa", {"quodbw", "-profile", build_path("examples/demo.out")}, "malf main\nvaa saved.txt\n", "saved.txt"},
    {"Control", {"kpan30", "-cre", "-crf./", "-icf./"}, "", "$CR$350.K30", {"kpan30", "-ic4", "-icf./"}},
};

struct FullDisk : testing::TestWithParam<Save>, Workbench {
    void save()
    {
        write(GetParam().file, kOlder);
        const Result result = run(GetParam().program, GetParam().keys);
        EXPECT_TRUE(result.status < 128 || result.status == 255) << result.status;
    }
};

TEST_P(FullDisk, TheOlderFileSurvivesAndNothingIsLeftBesideIt)
{
    if (!GetParam().before.empty())
        run(GetParam().before);
    save();
    const std::string whole = read(GetParam().file);
    ASSERT_NE(whole, kOlder);
    const std::vector<std::string> files = names();

    std::vector<std::size_t> rooms = {whole.size() - 1};
    for (std::size_t room = 0; room < whole.size(); room += kWriteSize)
        rooms.push_back(room);
    for (const std::size_t room : rooms) {
        file_size_limit = room;
        save();
        EXPECT_EQ(read(GetParam().file), kOlder) << "with room for " << room;
        EXPECT_EQ(names(), files) << "with room for " << room;
    }

    // It is the want of room that has stopped the command, not the limit as such.
    file_size_limit = whole.size();
    save();
    EXPECT_EQ(read(GetParam().file).size(), whole.size());
}

INSTANTIATE_TEST_SUITE_P(Commands, FullDisk, testing::ValuesIn(kSaves),
                         [](const auto& test) { return test.param.name; });

} // namespace
} // namespace kaldran::test
