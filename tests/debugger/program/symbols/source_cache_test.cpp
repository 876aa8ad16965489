/*
 * Writes small files to a scratch folder and reads them back by line through the source cache.
 * Each test starts with a reset shell double and a fresh cache that takes files of any size, and
 * reads the messages for the user from that double. A seek places a file at a line and each read
 * moves it on to the next, so tests either go through line() or read on from where the last read
 * stopped. The tests cover text layout, line counts, block boundaries, many files at once, changed
 * files and refused ones.
 */
#include "debugger/program/symbols/source_cache.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shell_double/shell_double.h"

#include <deque>

#include <gmock/gmock.h>

namespace kaldran::debugger {
namespace {

using ::testing::StartsWith;

struct SourceCache : ::testing::Test {
    SourceCache()
    {
        test::reset_shell_double();
        src_cache_init(SourceSizes::Any);
    }
    // This body runs before the members are destroyed, so the files are closed while the
    // SourceFile objects still exist.
    ~SourceCache() override { src_close(nullptr); }

    SourceFile& file(std::string_view text)
    {
        // The name is the number of files made so far, so a test's first file is 0.c.
        return files.emplace_back(SourceFile{.path = folder.write(pc_format("%d.c", files.size()), text)});
    }

    static std::optional<std::string> line(SourceFile& file, long number, int width, int start_column = 0)
    {
        // A failed seek and a failed read both give nullopt.
        return src_seek_line(file, number) ? src_read_line(file, start_column, width) : std::nullopt;
    }

    test::ScratchFolder folder;
    // A deque leaves earlier elements in place when one is appended, which keeps the references
    // handed out by file() valid.
    std::deque<SourceFile> files;
};

TEST_F(SourceCache, ExpandsTabsDropsControlMarksAndPads)
{
    SourceFile& source = file("a\tb\tc\r\n12345678\tx\n\x1A");
    EXPECT_EQ(line(source, 1, 18), "a       b       c ");
    // The start column counts after tabs are expanded: b stands in column 8, so columns 3 to 9
    // hold five spaces, b and a space.
    EXPECT_EQ(line(source, 1, 7, 3), "     b ");
    EXPECT_EQ(line(source, 2, 10, 8), "        x ");
    EXPECT_EQ(line(source, 2, 3), "123");
    EXPECT_EQ(line(source, 2, 0), "");
}

TEST_F(SourceCache, CountsNewlinesButReadsALastLineWithoutOne)
{
    SourceFile& open_ended = file("one\ntwo");
    EXPECT_EQ(src_line_count(open_ended), 1);
    EXPECT_EQ(src_last_line(open_ended), 2);
    EXPECT_EQ(line(open_ended, 1, 3), "one");
    EXPECT_EQ(src_read_line(open_ended, 0, 3), "two");
    EXPECT_EQ(src_read_line(open_ended, 0, 3), std::nullopt);

    SourceFile& closed = file("one\n\n");
    EXPECT_EQ(line(closed, 2, 1), " ");
    for (const long missing : {-1, 0, 3, 4})
        EXPECT_FALSE(src_seek_line(closed, missing)) << missing;
    EXPECT_FALSE(src_seek_line(file(""), 1));
}

TEST_F(SourceCache, FindsEveryLineWhereverTheBlocksEnd)
{
    // Lines that end on, before and after a block's last byte, and lines that fill several blocks.
    constexpr std::size_t kLengths[] = {2047, 2046, 0, 0, 2048, 7000, 5, 4096, 80, 2041, 1, 6143, 30};
    constexpr int kWidth = 7001;
    std::vector<std::string> lines;
    std::string text;
    // A round is 25550 bytes, which is no multiple of 2048, so the same lengths meet other offsets
    // in the next round: the second starts 974 bytes past such a multiple.
    for (int round = 0; round < 3; ++round) {
        for (const std::size_t length : kLengths) {
            lines.emplace_back(length, static_cast<char>('A' + lines.size()));
            text += lines.back() + '\n';
            // Reads are padded to the width asked for, so the expected line is padded too, but
            // only after its bare text has gone into the file.
            lines.back().resize(kWidth, ' ');
        }
    }
    SourceFile& source = file(text);
    ASSERT_EQ(src_line_count(source), std::ssize(lines));

    for (const std::string& expected : lines)
        ASSERT_EQ(src_read_line(source, 0, kWidth), expected);
    for (long number = std::ssize(lines); number > 0; --number)
        ASSERT_EQ(line(source, number, kWidth), lines[number - 1]) << number;
}

TEST_F(SourceCache, KeepsEachFilesPlaceWhenMoreAreReadThanCanBeOpen)
{
    for (int number = 0; number < 7; ++number)
        file(pc_format("first %d\nsecond %d\n", number, number));
    // The second lines come out right only if each file's position outlasts the reading of the six
    // others.
    for (const std::string_view word : {"first", "second"})
        for (int number = 0; number < 7; ++number)
            EXPECT_THAT(src_read_line(files[number], 0, 8).value_or(""), StartsWith(pc_format("%s %d", word, number)));
}

TEST_F(SourceCache, ReadsAChangedFileAfreshAtTheNextOpen)
{
    SourceFile& source = file("old\n");
    EXPECT_EQ(line(source, 1, 3), "old");
    folder.write("0.c", "new\nmore\n");
    // Rewriting the file on disk is not enough; this open is what makes the cache take in the new
    // content.
    ASSERT_TRUE(src_open(source));
    EXPECT_EQ(src_line_count(source), 2);
    EXPECT_EQ(line(source, 1, 3), "new");
}

TEST_F(SourceCache, MarksAFileThatIsMissingOrTooLarge)
{
    SourceFile missing{.path = "Nowhere.c"};
    EXPECT_FALSE(src_open(missing));
    EXPECT_TRUE(missing.not_found);
    EXPECT_EQ(test::shell_double().errors, "\rCannot open \"nowhere.c\"");
    EXPECT_EQ(src_line_count(missing), 0);
    EXPECT_EQ(src_last_line(missing), -1);

    SourceFile& largest = file(std::string(409600, '\n'));
    SourceFile& too_large = file(std::string(409601, '\n'));
    EXPECT_EQ(src_line_count(too_large), 409601);

    // The same file of 409601 bytes was accepted under Any; Limited stops at 409600, so the pair
    // stands on either side of the limit.
    src_cache_init(SourceSizes::Limited);
    test::reset_shell_double();
    EXPECT_TRUE(src_open(largest));
    EXPECT_FALSE(src_open(too_large));
    EXPECT_TRUE(too_large.not_found);
    EXPECT_THAT(test::shell_double().errors, StartsWith("\rFile too large \""));
}

} // namespace
} // namespace kaldran::debugger
