/*
 * Checks cio_serve, which carries out file and console requests on the host, by filling one
 * request buffer, serving it and reading the answer from that same buffer. The helpers open, write
 * and seek go through call, which rebuilds the buffer, so a reply has to be looked at before the
 * next request. What lasts between requests is the set of descriptors in files, the scratch folder
 * and the text collected by the shell double.
 */
#include "debugger/target/control/cio_host.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shell_double/shell_double.h"

#include <cstdlib>

#include <gmock/gmock.h>

namespace kaldran::debugger {
namespace {

using namespace std::string_literals;

constexpr std::uint16_t kRead = 0x0000, kWrite = 0x0001, kUpdate = 0x0002, kAppend = 0x0008, kCreate = 0x0200,
                        kTruncate = 0x0400, kBinary = 0x8000;

struct CioHost : ::testing::Test {
    CioHost() { test::reset_shell_double(); }

    // The 16-bit result.
    int call(CioCommand command, int descriptor = 0, std::uint32_t argument = 0, std::string_view data = {},
             std::uint16_t origin = 0)
    {
        // Parameter bytes 0-1 carry the descriptor, 2-5 the argument and 6-7 the seek origin. The
        // 16-bit result comes back over the descriptor and is sign-extended, so 0xFFFF reads as
        // -1.
        buffer = {.command = command, .data = {data.begin(), data.end()}};
        store_le16(buffer.parameters, 0, static_cast<std::uint16_t>(descriptor));
        store_le32(buffer.parameters, 2, argument);
        store_le16(buffer.parameters, 6, origin);
        EXPECT_TRUE(cio_serve(buffer, files));
        return static_cast<std::int16_t>(load_le16(buffer.parameters, 0));
    }

    std::string name(std::string_view file) const { return folder.path(file) + '\0'; }
    int open(int descriptor, std::string_view file, std::uint16_t flags)
    {
        return call(CIO_OPEN, descriptor, flags, name(file));
    }
    int write(int descriptor, std::string_view text)
    {
        return call(CIO_WRITE, descriptor, static_cast<std::uint32_t>(text.size()), text);
    }
    // The new position is 32 bits wide and fills the first four parameter bytes. The 16-bit result
    // of call is therefore ignored: 70010 would come out of it as 4474.
    std::int32_t seek(int descriptor, std::int32_t offset, std::uint16_t origin)
    {
        call(CIO_LSEEK, descriptor, static_cast<std::uint32_t>(offset), {}, origin);
        return static_cast<std::int32_t>(load_le32(buffer.parameters, 0));
    }
    std::string reply() const { return std::string(text_of(buffer.data)); }

    test::ScratchFolder folder;
    test::ShellDouble& shell = test::shell_double();
    CioFiles files;
    CioBuffer buffer;
};

TEST_F(CioHost, WritesSeeksReadsRenamesAndRemovesAFile)
{
    ASSERT_GT(open(19, "a", kUpdate | kCreate), 2);
    EXPECT_EQ(write(19, "0123456789"), 10);
    EXPECT_EQ(seek(19, -4, 2), 6);
    EXPECT_EQ(call(CIO_READ, 19, 100), 4);
    EXPECT_EQ(reply(), "6789");
    EXPECT_EQ(call(CIO_READ, 19, 100), 0);
    EXPECT_EQ(seek(19, 70000, 1), 70010);
    EXPECT_EQ(seek(19, -1, 0), -1);
    EXPECT_EQ(seek(19, 0, 3), -1);
    EXPECT_EQ(call(CIO_CLOSE, 19), 0);

    EXPECT_EQ(call(CIO_RENAME, 0, 0, name("a") + name("b")), 0);
    EXPECT_EQ(folder.read("b"), "0123456789");
    EXPECT_EQ(call(CIO_UNLINK, 0, 0, name("a")), -1);
    EXPECT_EQ(call(CIO_UNLINK, 0, 0, name("b")), 0);
    EXPECT_THAT(folder.names(), ::testing::IsEmpty());
}

TEST_F(CioHost, OpenFlagsDecideWhatAWriteDoes)
{
    // An untruncated write at the start replaces three of the eight old bytes. Truncation without
    // write access leaves the file whole. kRead is 0, so a write is refused for lack of kWrite and
    // kUpdate, not because of a read flag.
    const std::pair<std::uint16_t, std::string_view> cases[] = {
        {kRead, "old text"},         {kRead | kTruncate, "old text"},   {kWrite, "NEW text"},
        {kWrite | kTruncate, "NEW"}, {kWrite | kAppend, "old textNEW"}, {kUpdate | kCreate, "NEW text"},
    };
    for (const auto& [flags, expected] : cases) {
        folder.write("file", "old text");
        // Descriptor 3 is not closed between rounds, so an open must also succeed on a descriptor
        // still in use.
        ASSERT_GT(open(3, "file", flags), 2);
        EXPECT_EQ(write(3, "NEW"), flags & (kWrite | kUpdate) ? 3 : -1);
        EXPECT_EQ(folder.read("file"), expected) << flags;
    }
    EXPECT_EQ(open(3, "missing", kWrite), -1);
    EXPECT_EQ(open(3, ".", kRead), -1);
}

TEST_F(CioHost, TextModeReadsCrLfAsLfEvenAcrossTwoReads)
{
    folder.write("file", "a\r\nb\rc\r\nd");
    ASSERT_GT(open(3, "file", kRead), 2);
    // The seventh byte is the CR of the second CR LF. The read has to look one byte further to
    // turn the pair into one LF; it gives six characters and the next read starts at d. The lone
    // CR after b stays.
    call(CIO_READ, 3, 7);
    EXPECT_EQ(reply(), "a\nb\rc\n");
    call(CIO_READ, 3, 7);
    EXPECT_EQ(reply(), "d");

    ASSERT_GT(open(3, "file", kBinary), 2);
    call(CIO_READ, 3, 7);
    EXPECT_EQ(reply(), "a\r\nb\rc\r");
}

TEST_F(CioHost, TextModeEndsAtCtrlZ)
{
    // The literal is split because c and d are hex digits and would otherwise become part of the
    // escape.
    folder.write("file", "ab\r\n\x1A"
                         "cd");
    ASSERT_GT(open(3, "file", kRead), 2);
    EXPECT_EQ(call(CIO_READ, 3, 100), 3);
    EXPECT_EQ(reply(), "ab\n");
    EXPECT_EQ(call(CIO_READ, 3, 100), 0);
    // Position 4 is that of the Ctrl-Z itself, so further reads give 0 until a seek steps over it.
    EXPECT_EQ(seek(3, 0, 1), 4) << "the file stays at its end";
    EXPECT_EQ(seek(3, 1, 1), 5);
    EXPECT_EQ(call(CIO_READ, 3, 100), 2);
    EXPECT_EQ(reply(), "cd");

    ASSERT_GT(open(3, "file", kBinary), 2);
    EXPECT_EQ(call(CIO_READ, 3, 100), 7);
}

TEST_F(CioHost, ADescriptorThatIsNotOpenReachesNoFile)
{
    ASSERT_GT(open(4, "closed", kUpdate | kCreate), 2);
    ASSERT_EQ(call(CIO_CLOSE, 4), 0);
    ASSERT_GT(open(5, "other", kUpdate | kCreate), 2); // takes over the host's number of the closed file

    for (const int descriptor : {3, 4, 20, 0xFFFF}) {
        SCOPED_TRACE(descriptor);
        EXPECT_EQ(write(descriptor, "x"), -1);
        EXPECT_EQ(call(CIO_READ, descriptor, 1), -1);
        EXPECT_EQ(reply(), "");
        EXPECT_EQ(seek(descriptor, 0, 0), -1);
        EXPECT_EQ(call(CIO_CLOSE, descriptor), -1);
    }
    EXPECT_EQ(folder.read("other"), "");
    EXPECT_EQ(open(20, "new", kWrite | kCreate), -1);
    EXPECT_FALSE(folder.has("new"));
    EXPECT_EQ(write(0, "x"), -1);
    EXPECT_EQ(call(CIO_READ, 1, 1), -1);
}

TEST_F(CioHost, RefusesLengthsBeyondTheBufferAndNamesWithoutTheirNul)
{
    ASSERT_GT(open(3, "file", kUpdate | kCreate), 2);
    // A transfer may have up to 1057 bytes; one more is refused rather than cut short, as is a
    // length greater than the data that came with it.
    EXPECT_EQ(write(3, std::string(1057, 'x')), 1057);
    EXPECT_EQ(write(3, std::string(1058, 'x')), -1);
    EXPECT_EQ(call(CIO_WRITE, 3, 5, "four"), -1);
    EXPECT_EQ(seek(3, 0, 0), 0);
    EXPECT_EQ(call(CIO_READ, 3, 1058), -1);
    EXPECT_EQ(call(CIO_READ, 3, 1057), 1057);

    const std::string unended = folder.path("file");
    for (const CioCommand command : {CIO_OPEN, CIO_UNLINK, CIO_GETENV, CIO_RENAME})
        EXPECT_EQ(call(command, 4, 0, unended), -1) << command;
    EXPECT_EQ(call(CIO_RENAME, 0, 0, name("file") + folder.path("new")), -1);
    EXPECT_THAT(folder.names(), ::testing::ElementsAre("file"));
}

TEST_F(CioHost, ConsoleOutputKeepsItsLinesAndItsLength)
{
    const std::string long_text(500, 'x');
    // The percent sign must not act as a format. The result counts the program's own bytes, 8 +
    // 500, whatever the line ends turn into on the console.
    EXPECT_EQ(write(1, "%s one\n\n" + long_text), 508);
    EXPECT_EQ(call(CIO_CLOSE, 2), 0);
    EXPECT_EQ(write(2, "a\tb\n"), 4);
    EXPECT_EQ(shell.output, "%s one\r\r" + long_text + "a b\r");
    EXPECT_EQ(shell.errors, "a b\r");
}

TEST_F(CioHost, StandardInputIsOneLineOfTheDialog)
{
    shell.answers = {"12", "0123456789"};
    EXPECT_EQ(call(CIO_READ, 0, 80), 3);
    EXPECT_EQ(reply(), "12\n");
    // The answer is cut to the four bytes asked for and the rest is dropped: the next read finds
    // no answer left and gives 0.
    EXPECT_EQ(call(CIO_READ, 0, 4), 4);
    EXPECT_EQ(reply(), "0123");
    EXPECT_EQ(call(CIO_READ, 0, 80), 0);
}

TEST_F(CioHost, AnswersFromTheEnvironment)
{
    ::setenv("CIO_TEST", "value", 1);
    EXPECT_EQ(call(CIO_GETENV, 0, 0, "CIO_TEST\0"s), 1);
    EXPECT_EQ(reply(), "value\0"s);
    ::setenv("CIO_TEST", std::string(1057, 'x').c_str(), 1);
    // The value and its NUL need 1058 bytes, one too many.
    EXPECT_EQ(call(CIO_GETENV, 0, 0, "CIO_TEST\0"s), -1);
    ::unsetenv("CIO_TEST");
    EXPECT_EQ(call(CIO_GETENV, 0, 0, "CIO_TEST\0"s), 0);
    EXPECT_EQ(reply(), "\0"s);
}

TEST_F(CioHost, TellsTheTimeButHasNoClockAndIgnoresOtherCommands)
{
    // Seconds count from the start of 1900: 93 years of 365 days, 136 days from 1 January to 17
    // May, 23 leap days from 1904 to 1992, and half a day.
    EXPECT_EQ(cio_time({1993, 5, 17, 12, 0, 0}), 93 * 31536000U + 86400 * (136 + 23) + 43200);
    call(CIO_GETTIME);
    EXPECT_GT(load_le32(buffer.parameters, 0), cio_time({2020, 1, 1}));
    call(CIO_GETCLK);
    EXPECT_EQ(load_le32(buffer.parameters, 0), 0xFFFFFFFF);
    buffer.command = 250;
    EXPECT_FALSE(cio_serve(buffer, files));
}

} // namespace
} // namespace kaldran::debugger
