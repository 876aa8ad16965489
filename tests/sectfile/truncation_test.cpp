/*
 * Cuts a hex file and a BSF file at every length short of the whole and expects the tools to
 * refuse each piece with the right message. The fixture first makes a good BSF file from five
 * bytes, and a shared check compares the folder and that file before and after each run.
 */
#include "sectfile/tools.h"
#include "tests/support/console_capture.h"
#include "tests/support/scratch_folder.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using namespace sectfile;

class EveryTruncation : public testing::Test {
protected:
    EveryTruncation()
    {
        EXPECT_EQ(run_captured([&] { return raw_main({binary, output, "-fb", "-l0"}); }).status, 0);
    }

    // The run must fail with that error, and leave the folder and the output file as they were.
    void expect_refused(int (*tool)(const Arguments&), const Arguments& arguments, const std::string& error) const
    {
        // The arguments are evaluated before the call, so a cut input file is already among these
        // names.
        const std::vector<std::string> names = folder.names();
        const Bytes before = folder.read_bytes("out.bsf");
        const CapturedRun run = run_captured([&] { return tool(arguments); });
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.out, testing::EndsWith("\rerror: " + error + "\n\n"));
        EXPECT_EQ(folder.names(), names);
        EXPECT_EQ(folder.read_bytes("out.bsf"), before);
    }

    // Must stay ahead of the two paths, which are initialised from it in the order of declaration.
    const ScratchFolder folder;
    const std::string binary = folder.write("five.bin", "ABCDE");
    const std::string output = folder.path("out.bsf");
};

TEST_F(EveryTruncation, OfAHexFileIsRefused)
{
    constexpr std::string_view kWhole =
        ":040100001122334451\r\n:020000040001F9\r\n:0400100000000001EB\r\n:00000001FF\r\n";
    for (std::size_t length = 0; length < kWhole.size(); ++length) {
        SCOPED_TRACE(length);
        // The end record with its line break has 13 characters, so anything up to 12 is refused
        // for its length alone. Even the loss of the last line feed is an error.
        expect_refused(hex_main, {folder.write("cut.h32", kWhole.substr(0, length)), output, "-a"},
                       length <= 12 ? "invalid input HEX-32 file length" : "unexpected end of file");
    }
}

TEST_F(EveryTruncation, OfABsfFileIsRefused)
{
    // Read once before the loop, because each round overwrites the file with a piece of it.
    const std::string whole = folder.read("out.bsf");
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        folder.write("out.bsf", whole.substr(0, length));
        expect_refused(sectedit_main, {output, "-d1"}, length == 0 ? "illegal file length" : "invalid BSF file format");
        // The refused run before this one left the cut file as it was, so both tools meet the same
        // piece.
        expect_refused(raw_main, {binary, output, "-fb", "-l0", "-a"}, "invalid source BSF file format");
    }
}

} // namespace
} // namespace kaldran::test
