// The screen-configuration file, seen through SSAVE and SCONFIG.
#include "tests/support/debugger/debugger_bench.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using testing::ElementsAre;

constexpr std::size_t kColors = 28;
// The colour table before this has 34 rows of 17 bytes, a name of 16 and its attribute: 28 + 34 *
// 17 = 606.
constexpr std::size_t kKinds = 606;
// The window kinds take 11 rows of 40 bytes: 606 + 11 * 40 = 1046. A two-byte count of the named
// windows follows.
constexpr std::size_t kNamedCount = 1046;
// There is room for 32 rows of 40 bytes, used or not, which brings the file to 2328 bytes.
constexpr std::size_t kNamed = 1048;
constexpr std::size_t kRects = 20; // within a row of the last two tables

class ScreenConfig : public testing::Test {
protected:
    ScreenConfig() { bench_.start_up = "map off"; }

    Bytes saved_after(const std::string& lines)
    {
        // Silence is expected here, so a command in the lines that prints anything fails the test.
        EXPECT_EQ(bench_.script(lines + "\nssave saved.clr"), "");
        return bench_.read_bytes("saved.clr");
    }

    // Makes a file that differs from the standard one in screen size, border, one colour and one
    // named window. It sets the plain command line again, so later runs start without -b.
    Bytes customised()
    {
        bench_.debugger = {"quodb", "-b"};
        Bytes file = saved_after("border 2,3,4\ncolor menu_bar,red,blue\nmem 0,,stack\nmove 5,30,20,10");
        bench_.debugger = {"quodb"};
        return file;
    }

    DebuggerBench bench_;
};

Bytes part(const Bytes& file, std::size_t offset, std::size_t size)
{
    // The end is looked up with at() too, which throws at the file's size, so a part must stop
    // short of the last byte.
    return {&file.at(offset), &file.at(offset + size)};
}

TEST_F(ScreenConfig, HasItsFixedLayout)
{
    const Bytes file = customised();
    ASSERT_EQ(file.size(), 2328);
    EXPECT_EQ(text_of(part(file, 0, 8)), "!<cnfg>\n");
    EXPECT_THAT(part(file, 10, 17), ElementsAre(161, 0, 1, 0, 42, 80, 43, 0, 80, 0, 34, 0, 11, 0, 2, 3, 4));
    // Red on blue is 0x14, with the background in the high half.
    EXPECT_EQ(text_of(part(file, kColors, 17)), std::string_view("MENU_BAR\0\0\0\0\0\0\0\0\x14", 17));
    EXPECT_THAT(part(file, kKinds + kRects, 16),
                ElementsAre(17, 0, 8, 36, 19, 0, 6, 36, 17, 0, 8, 56, 0x01, 0x80, 0xC3, 0x05));
    EXPECT_EQ(load_le16(file, kNamedCount), 1);
    EXPECT_EQ(text_of(part(file, kNamed, 12)), "MEMORY STACK");
    // "move 5,30,20,10" gives column, row, width and height; the file keeps row, column, height
    // and width.
    EXPECT_THAT(part(file, kNamed + kRects, 4), ElementsAre(30, 5, 10, 20));
}

TEST_F(ScreenConfig, IsReadAtStartUpOrLaterAndPlacesNamedWindows)
{
    const Bytes file = customised();
    const auto is_customised = [&](const Bytes& saved) {
        // The window kinds are left out of the comparison.
        return part(saved, 0, kKinds) == part(file, 0, kKinds) &&
               part(saved, kNamed, kRects + 4) == part(file, kNamed, kRects + 4);
    };
    bench_.write("config/mine.clr", file);
    bench_.environment["D_DIR"] = "config";
    EXPECT_TRUE(is_customised(saved_after("mem 0,,stack\nsconfig mine.clr")));

    bench_.write("config/init.clr", file);
    // Nothing asks for the file here: init.clr is found through D_DIR at start-up.
    EXPECT_TRUE(is_customised(saved_after("mem 0,,stack")));
    bench_.debugger = {"quodb", "-b"};
    // With -b on the command line the same init.clr no longer gives the customised result.
    EXPECT_FALSE(is_customised(saved_after("mem 0,,stack")));
}

TEST_F(ScreenConfig, ADamagedFileChangesNothing)
{
    const Bytes file = customised();
    const Bytes standard = saved_after("");
    // Each entry spoils one byte of a good file, several by a single step: 35 colours for 34, 12
    // kinds for 11, 33 named windows where 32 fit.
    const std::pair<std::size_t, std::uint8_t> damages[] = {{0, '?'},
                                                            {10, 160},
                                                            {14, 43},
                                                            {16, 61},
                                                            {19, 1},
                                                            {20, 35},
                                                            {22, 12},
                                                            {26, 11},
                                                            {kKinds + kRects + 2, 2},
                                                            {kKinds + kRects + 3, 133},
                                                            {kNamedCount, 33},
                                                            {kNamed + kRects, 255}};
    // One file ends inside the header, the other lacks just its last byte.
    std::vector<Bytes> files = {part(file, 0, 20), part(file, 0, 2327)};
    for (const auto& [offset, value] : damages)
        files.emplace_back(file)[offset] = value;
    std::fill_n(&files.emplace_back(file)[kKinds + kRects], 4, 0);

    for (const Bytes& damaged : files) {
        bench_.write("init.clr", damaged);
        EXPECT_EQ(bench_.script("sconfig\nssave saved.clr"), "Cannot open config file\n") << &damaged - files.data();
        // Equality with the standard file shows that no part of a damaged one was applied before
        // the damage was found.
        EXPECT_EQ(bench_.read_bytes("saved.clr"), standard);
    }
}

TEST_F(ScreenConfig, AFailedSaveLeavesTheOlderFile)
{
    const Bytes file = customised();
    // The file needs 2328 bytes, so the save breaks off part way through.
    bench_.file_size_limit = 1000;
    EXPECT_EQ(bench_.script("ssave saved.clr"), "Cannot open save file\n");
    EXPECT_EQ(bench_.read_bytes("saved.clr"), file);
}

} // namespace
} // namespace kaldran::test
