/*
 * Runs the command-line tools rawconv, hexconv and sectedit in a work folder and checks their
 * output, exit status and the BSF files they leave. gtest builds a new fixture for each test, so
 * changes made by one don't reach the next. succeed() runs a command that has to work and hands
 * back what it printed; refuse() runs one that has to fail and compares the folder before and
 * after. Expected lengths and offsets rest on the file layout: a 16-byte file header, then for
 * each section a 22-byte header and its data.
 */
#include "tests/support/terminal_session.h"

#include <filesystem>

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using namespace std::string_literals;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

// Words 100h and 101h in two records, an empty record, then word 10010h.
constexpr std::string_view kHexFile = ":040100001122334451\r\n"
                                      ":04010100AABBCCDDEC\r\n"
                                      ":00050000FB\r\n"
                                      ":020000040001F9\r\n"
                                      ":0400100000000001EB\r\n"
                                      ":00000001FF\r\n";

class SectionFiles : public testing::Test {
protected:
    SectionFiles()
    {
        bench.write("five.bin", "ABCDE");
        bench.write("words.h32", kHexFile);
    }

    std::string succeed(const CommandLine& command)
    {
        const Workbench::Result result = bench.run(command);
        EXPECT_EQ(result.status, 0) << result.out;
        return result.out;
    }

    // Expects the run to fail and to leave the folder and out.bsf as they were. Returns the error line.
    std::string refuse(const CommandLine& command, std::string_view keys = "")
    {
        // The names reveal a file made or removed, the bytes a change within out.bsf. Input files
        // have to be written before this call, or they would count as a change.
        const std::vector<std::string> names = bench.names();
        const Bytes before = bench.read_bytes("out.bsf");
        const Workbench::Result result = bench.run(command, keys);
        EXPECT_EQ(result.status, 1) << result.out;
        EXPECT_EQ(bench.names(), names);
        EXPECT_EQ(bench.read_bytes("out.bsf"), before);
        // The error stands after the last carriage return. If there is none, npos + 1 wraps to 0
        // and the whole output is kept.
        const std::string line = result.out.substr(result.out.rfind('\r') + 1);
        return line.substr(0, line.find('\n'));
    }

    void make_three_sections()
    {
        // Without -a this starts the file; the next two runs append. With 5, 6 and 8 bytes of
        // padded data the file is 16 + 3 * 22 + 19 = 101 bytes long.
        succeed({"rawconv", "five", "out", "-fb", "-l403"});
        succeed({"rawconv", "five", "out", "-fw16", "-l21", "-a"});
        succeed({"rawconv", "five", "out", "-fw32", "-lFFFFF0", "-a"});
    }

    Workbench bench;
};

TEST_F(SectionFiles, RawconvPadsTheLastUnit)
{
    // Five bytes need two 32-bit units, so the range ends at 101h and the length is 16 + 22 + 8 =
    // 46.
    EXPECT_THAT(succeed({"rawconv", "five", "out", "-fw32", "-l100", "-a"}),
                EndsWith("input  binary file : FIVE.BIN\n"
                         "output BSF file    : OUT.BSF\n"
                         "input  file length : 5 bytes   (extended to 2 word-32 records)\n"
                         "BSF sections       : 1\n"
                         "load address range : 100h ... 101h\n"
                         "BSF file length    : 46 bytes\n\n"));
    // The first byte of each header brings the sum of its bytes to FFh: 10h + 1 + 1 + 2Eh is 40h,
    // and BFh is the rest. The s suffix keeps the zeros, at which a plain literal would end when
    // made into a string.
    EXPECT_EQ(bench.read("out.bsf"), "\xBF\x10\0\1\1\0\0\0\x2E\0\0\0\0\0\0\0"
                                     "\x5B\x80\0\1\x20\0\0\1\0\0\0\0\0\0\2\0\0\0\0\0\0\0"
                                     "ABCDE\0\0\0"s);
}

TEST_F(SectionFiles, AppendListAndDeleteMakeARoundTrip)
{
    make_three_sections();
    const std::string listing = succeed({"sectedit", "out"});
    // Parentheses give the place and length in 32-bit units. Byte 403h is 4 * 100h + 3, and bytes
    // 403h to 407h touch units 100h and 101h, hence 5h (2h).
    EXPECT_THAT(listing, EndsWith("  1          BYTE          403h (100h:3)                 5h (2h)\n"
                                  "  2          W16            21h (10h:1)                  3h (2h)\n"
                                  "  3          W32        FFFFF0h                          2h\n\n"));
    EXPECT_THAT(listing, Not(HasSubstr("\033")));

    // 101 bytes less a 22-byte header and 6 bytes of data leave 73. Later sections move up, so the
    // second -d2 removes what was section 3.
    EXPECT_THAT(succeed({"sectedit", "out", "-d2"}),
                EndsWith("file length: 73 bytes\nsections   : 2 (section #2 has been deleted)\n\n"));
    succeed({"sectedit", "out", "-d2"});
    succeed({"rawconv", "five", "first", "-fb", "-l403"});
    EXPECT_EQ(bench.read("out.bsf"), bench.read("first.bsf"));

    EXPECT_THAT(succeed({"sectedit", "out", "-d1"}), EndsWith("sections: 0 (file has been deleted)\n\n"));
    EXPECT_FALSE(bench.has("out.bsf"));
}

TEST_F(SectionFiles, ListingHasItsColumnsOnATerminal)
{
    make_three_sections();
    std::filesystem::permissions(bench.path("out.bsf"), std::filesystem::perms::owner_read);
    TerminalSession session(bench, {"sectedit", "out"});
    EXPECT_EQ(session.wait_for_exit(), 0);
    EXPECT_TRUE(session.screen().shows("  2          W16            21h (10h:1)                  3h (2h)"));
}

TEST_F(SectionFiles, AWriteProtectedFileIsListedButNeverChanged)
{
    make_three_sections();
    // Read permission stays because refuse() itself reads the file before and after each run.
    std::filesystem::permissions(bench.path("out.bsf"), std::filesystem::perms::owner_read);
    EXPECT_THAT(succeed({"sectedit", "out"}), HasSubstr("  3          W32"));
    EXPECT_EQ(refuse({"sectedit", "out", "-d2"}), "error: file operation error");
    EXPECT_EQ(refuse({"rawconv", "five", "out", "-fb", "-l0", "-a"}), "error: cannot open BSF file");
    EXPECT_EQ(refuse({"hexconv", "words", "out"}), "error: cannot open BSF file");

    succeed({"rawconv", "five", "one", "-fb", "-l0"});
    std::filesystem::permissions(bench.path("one.bsf"), std::filesystem::perms::owner_read);
    // Deleting the only section would remove the file, which on POSIX systems depends on the
    // folder's permissions, not the file's. The tool itself has to refuse.
    EXPECT_NE(bench.run({"sectedit", "one", "-d1"}).status, 0);
    EXPECT_TRUE(bench.has("one.bsf"));
}

TEST_F(SectionFiles, FindsFilesInAnyCaseAndByAbsolutePath)
{
    bench.write("Sub.Dir/DATA.BIN", "x");
    // The extension added to a new file follows the case of its name: Mixed becomes Mixed.bsf,
    // UPPER becomes UPPER.BSF.
    succeed({"rawconv", "sub.dir\\data", bench.path("Sub.Dir/Mixed"), "-FB", "-L0"});
    succeed({"rawconv", bench.path("sub.dir/data"), "UPPER", "-FB", "-L0"});
    EXPECT_TRUE(bench.has("Sub.Dir/Mixed.bsf"));
    EXPECT_TRUE(bench.has("UPPER.BSF"));
}

TEST_F(SectionFiles, HexconvJoinsRecordsThatContinueEachOther)
{
    // The empty record counts as a data record but adds no section. The length is 16 + 22 + 8 + 22
    // + 4 = 72.
    EXPECT_THAT(succeed({"hexconv", "words", "out"}), EndsWith("HEX-32 records     : 6\n"
                                                               "HEX-32 data records: 4\n"
                                                               "BSF sections       : 2\n"
                                                               "load address range : 100h ... 10010h\n"
                                                               "BSF file length    : 72 bytes\n\n"));
    // Data starts at 16 + 22 = 38, and each word is stored lowest byte first.
    EXPECT_EQ(bench.read("out.bsf").substr(38, 8), "\x44\x33\x22\x11\xDD\xCC\xBB\xAA");
    EXPECT_THAT(succeed({"hexconv", "words", "out", "-a"}), HasSubstr(": 4     (2 sections appended)\n"));
    EXPECT_THAT(succeed({"sectedit", "out"}), HasSubstr("  4          W32         10010h"));
}

TEST_F(SectionFiles, HexconvReadsWhatSrecordWrites)
{
    bench.write("text.bin", "0123456789abcdef");
    // Eight bytes a record make two records, at 20000h and 20008h. hexconv reads these as word
    // addresses, so the second record's two words end at 20009h.
    const Workbench::Result written = bench.run({"srec_cat", "text.bin", "-binary", "-offset", "0x20000", "-o",
                                                 "text.h32", "-intel", "-address-length=4", "-obs=8", "-crlf"});
    if (written.status == 127)
        GTEST_SKIP() << "srecord is not installed";

    // Its addresses count bytes, so the second record does not continue the first.
    EXPECT_THAT(succeed({"hexconv", "text", "out"}), HasSubstr("20000h ... 20009h"));
    EXPECT_EQ(bench.read("out.bsf").substr(38, 8), "32107654");
    // The second section's data starts at 38 + 8 + 22 = 68. Comparing the whole rest also shows
    // that nothing follows it.
    EXPECT_EQ(bench.read("out.bsf").substr(68), "ba98fedc");
}

TEST_F(SectionFiles, HexconvNamesWhatIsWrongWithALine)
{
    // The lines with type 02, six data bytes and upper half 0100h carry matching checksums, so
    // that the checks behind the checksum are reached: 2 + 2 + 10h + ECh = 100h. The upper half
    // 0100h makes the address 1000100h.
    const std::pair<std::string, std::string> cases[] = {
        {":" + std::string(300, '0') + "\r\n", "error: too long line in input file"},
        {"040100001122334451\r\n", "error: invalid line format for the INTEL-HEX file"},
        {":0801000011223344\r\n", "error: invalid line format for the INTEL-HEX file"},
        {":04010100aabbccddec\r\n", "error: invalid character for the INTEL-HEX file"},
        {":040100001122334451\n", "error: invalid character for the INTEL-HEX file"},
        {":040100001122334452\r\n", "error: record check summ doesn't match"},
        {":020000021000EC\r\n", "error: invalid record type"},
        {":06000000010203040506E5\r\n", "error: invalid HEX-32 file record format"},
        {":020000040100F9\r\n:040100001122334451\r\n", "data address is out of range"},
        {":00050000FB\r\n:0400000300000000F9\r\n", "input file doesn't contain data records"},
    };
    for (const auto& [lines, message] : cases) {
        bench.write("bad.h32", lines + ":00000001FF\r\n");
        EXPECT_EQ(refuse({"hexconv", "bad", "out"}), message) << lines;
    }
}

TEST_F(SectionFiles, EscapeEndsEachToolAndChangesNothing)
{
    make_three_sections();
    const CommandLine commands[] = {
        {"hexconv", "words", "out", "-a"},
        {"rawconv", "five", "out", "-fb", "-l0", "-a"},
        {"rawconv", "five", "new", "-fw32", "-l0"},
        {"sectedit", "out", "-d1"},
        {"sectedit", "out", "-d3"},
    };
    for (const CommandLine& command : commands)
        EXPECT_EQ(refuse(command, "\033"), "user terminated") << testing::PrintToString(command);
}

TEST_F(SectionFiles, RefusesWrongCommandLines)
{
    make_three_sections();
    bench.write("empty.bin", "");
    const std::string usage = "error: invalid command line format or parameter value";
    // Eight address digits are a usage error, while the seven of 1000000h are read and then found
    // out of range. Likewise section 0 is a usage error, but 4 is merely more than the file has.
    const std::pair<CommandLine, std::string> cases[] = {
        {{"rawconv", "five", "out", "-fw32"}, usage},
        {{"rawconv", "five", "out", "-fw8", "-l0"}, usage},
        {{"rawconv", "five", "out", "-fb", "-l12345678"}, usage},
        {{"rawconv", "five", "out", "-fb", "-l0", "-x"}, usage},
        {{"rawconv", "five", "out", "-fb", "-l0x10"}, "error: invalid HEX address value"},
        {{"rawconv", "five", "out", "-fw32", "-l1000000"}, "error: section data address is out of range"},
        {{"rawconv", "none", "out", "-fb", "-l0"}, "error: input file not found"},
        {{"rawconv", "empty", "out", "-fb", "-l0"}, "error: illegal input file length"},
        {{"rawconv", "five", "nowhere/out", "-fb", "-l0"}, "error: cannot open BSF file"},
        {{"rawconv", "five", "five.bin", "-fb", "-l0"}, "error: cannot open BSF file"},
        {{"hexconv", "words"}, "error: invalid command line format"},
        {{"sectedit", "out", "-d0"}, usage},
        {{"sectedit", "out", "-d100000"}, usage},
        {{"sectedit", "out", "-d4"}, "error: number of section to be deleted is out of range"},
        {{"sectedit", "none"}, "error: file not found"},
    };
    for (const auto& [command, message] : cases)
        EXPECT_EQ(refuse(command), message) << testing::PrintToString(command);
}

TEST_F(SectionFiles, ListsTheSectionsBeforeDataThatBelongToNone)
{
    make_three_sections();
    // The checksum complements the sum of the other header bytes, so a count lower by one needs a
    // checksum higher by one. Then only the third section's data is left over.
    Bytes file = bench.read_bytes("out.bsf");
    --file[4]; // the section count
    ++file[0]; // the checksum
    bench.write("out.bsf", file);
    EXPECT_EQ(refuse({"sectedit", "out"}), "error: file contains extra unknown data");
}

TEST_F(SectionFiles, AFullDiskChangesNothing)
{
    make_three_sections();
    // The smallest result here is the new word-32 file of 46 bytes, so each limit from 0 to 45
    // cuts every write short, at varying places in headers and data.
    for (std::uint64_t room = 0; room < 46; room += 5) {
        bench.file_size_limit = room;
        EXPECT_EQ(refuse({"rawconv", "five", "out", "-fb", "-l0", "-a"}), "error: error writing output BSF file");
        EXPECT_EQ(refuse({"rawconv", "five", "new", "-fw32", "-l0"}), "error: error writing output BSF file");
        EXPECT_EQ(refuse({"hexconv", "words", "out"}), "error: error writing output BSF file");
        EXPECT_EQ(refuse({"sectedit", "out", "-d1"}), "error: file operation error");
    }
}

} // namespace
} // namespace kaldran::test
