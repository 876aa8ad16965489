/*
 * Sends file requests through the mailbox bench and checks the result, the payload and what ends
 * up in the folder or on the console. open yields a handle that later requests pass back through
 * on, and reply() gives the latest answer again. Handles 1 to 3 are the standard streams and files
 * start at 4, so the tests count on exact numbers. Open files keep their position and flags
 * between requests, so the order of requests within a test matters.
 */
#include "tests/nethost/mailbox_bench.h"

namespace kaldran::test {
namespace {

using namespace nethost;
using testing::ElementsAre;
using testing::IsEmpty;

class Files : public MailboxBench {
protected:
    Reply named(FileOperation operation, const Words& names) { return ask(SRV_STDIO, operation, names); }

    // Handle and argument share the first word, one half each; what needs a full word, such as a
    // seek offset, travels in `rest`.
    Reply on(int handle, FileOperation operation, int argument = 0, const Words& rest = {})
    {
        return named(operation, Words{halves(handle, argument)} + rest);
    }

    int open(std::string_view name, std::string_view mode)
    {
        return named(SIO_FOPEN, packed(name) + packed(mode)).result;
    }
};

TEST_F(Files, WritesReachTheFile)
{
    ASSERT_EQ(open("four", "w"), 4);
    EXPECT_EQ(on(4, SIO_SETVBUF, 0, {512}).result, 0);
    EXPECT_NE(on(4, SIO_SETVBUF, 3, {512}).result, 0);
    EXPECT_EQ(on(4, SIO_FPUTC, 0x1E9).result, 0xE9);
    EXPECT_EQ(on(4, SIO_PUTC, '\n').result, '\n');
    EXPECT_EQ(on(4, SIO_FPUTS, 0, packed("text")).result, 't');
    EXPECT_EQ(on(4, SIO_FPUTS, 0, packed("")).result, 0);
    EXPECT_EQ(on(4, SIO_FWRITE, 3, packed("1234")).result, 3);
    // The file is read through the folder while it is still open, so buffered bytes have to be
    // flushed first.
    EXPECT_EQ(on(4, SIO_FFLUSH).result, 0);
    EXPECT_EQ(folder.read("four"), "\xE9\ntext123");

    EXPECT_EQ(on(4, SIO_FREOPEN, 0, packed("ab") + packed("ab")).result, 4);
    // The message carries 248 bytes, fewer than the 1000 asked for, and the result counts what was
    // written. The count of -1 below is likewise limited to the four bytes sent.
    EXPECT_EQ(on(4, SIO_FWRITE, 1000, packed_bytes(std::string(248, 'x'))).result, 248);
    EXPECT_EQ(on(4, SIO_FWRITE, -1, packed_bytes("tail")).result, 4);
    EXPECT_EQ(on(4, SIO_FCLOSE).result, 0);
    EXPECT_EQ(folder.read("ab"), std::string(248, 'x') + "tail");
}

TEST_F(Files, ReadsTranslateLineEndsOnlyInTextMode)
{
    folder.write("data.txt", "one\r\ntwo\rand\nlast!");
    ASSERT_EQ(open("DATA.TXT", "rt"), 4);
    // A size of 241 is refused without consuming anything: the next request, with the largest size
    // accepted, still gets the first line.
    EXPECT_EQ(on(4, SIO_FGETS, 241).result, -1);
    EXPECT_EQ(on(4, SIO_FGETS, 240).text(), "one\n");
    // Size 6 leaves five characters besides the terminating zero, and a "\r" without "\n" behind
    // it is kept.
    EXPECT_EQ(on(4, SIO_FGETS, 6).text(), "two\ra");
    EXPECT_EQ(on(4, SIO_FGETC).result, 'n');
    EXPECT_EQ(on(4, SIO_UNGETC, -1).result, -1);
    EXPECT_EQ(on(4, SIO_UNGETC, 'N').result, 'N');
    EXPECT_EQ(on(4, SIO_GETC).result, 'N');
    EXPECT_EQ(on(4, SIO_FREAD, 2).bytes().substr(0, 2), "d\n");
    EXPECT_EQ(on(4, SIO_FEOF).result, 0);

    const Reply rest = on(4, SIO_FREAD, 10);
    EXPECT_EQ(rest.result, 5);
    EXPECT_EQ(rest.payload.size(), 2);
    EXPECT_EQ(on(4, SIO_FEOF).result, 0x20);
    EXPECT_THAT(on(4, SIO_FREAD, 10).payload, IsEmpty());
    EXPECT_EQ(on(4, SIO_FGETS, 10).result, -1);
    EXPECT_EQ(reply().text(), "");
    EXPECT_EQ(reply().payload.size(), 1);

    folder.write("data.bin", "\r\n" + std::string(300, 'x'));
    ASSERT_EQ(open("data.bin", "rb"), 5);
    // One reply brings at most 252 bytes, so the 302 of this file come as 252 and 50.
    EXPECT_EQ(on(5, SIO_FREAD, 1000).result, 252);
    EXPECT_EQ(reply().bytes(), "\r\n" + std::string(250, 'x'));
    EXPECT_EQ(on(5, SIO_FREAD, 1000).result, 50);
}

TEST_F(Files, TextModeEndsAtCtrlZ)
{
    folder.write("data.txt", "ab\r\x1A\ncd");
    ASSERT_EQ(open("data.txt", "r"), 4);
    EXPECT_EQ(on(4, SIO_FGETS, 20).text(), "ab\r");
    EXPECT_EQ(on(4, SIO_FEOF).result, 0x20);
    EXPECT_EQ(on(4, SIO_FGETC).result, -1);
    EXPECT_EQ(on(4, SIO_FREAD, 10).result, 0);
    EXPECT_EQ(on(4, SIO_FTELL).result, 0);
    // Position 3 is the Ctrl-Z itself. That is why clearing the flag does not help the next read,
    // while seeking to 4 gets past it.
    EXPECT_EQ(reply().payload, Words{3}) << "the file stays at its end";
    on(4, SIO_CLEARERR);
    EXPECT_EQ(on(4, SIO_FEOF).result, 0);
    EXPECT_EQ(on(4, SIO_FGETC).result, -1);

    EXPECT_EQ(on(4, SIO_FSEEK, 0, {4}).result, 0);
    EXPECT_EQ(on(4, SIO_FGETS, 20).text(), "\n");
    EXPECT_EQ(on(4, SIO_FEOF).result, 0);

    ASSERT_EQ(open("data.txt", "rb"), 5);
    EXPECT_EQ(on(5, SIO_FREAD, 10).bytes().substr(0, 7), "ab\r\x1A\ncd");

    std::vector<int> results;
    std::vector<std::string> lines;
    // The literal is split because "\x1Acd" would be taken as one longer hex escape.
    at_console("ab\x1A"
               "cd\n",
               [&] {
                   for (const bool clear : {false, false, true}) {
                       if (clear)
                           on(1, SIO_CLEARERR);
                       results.push_back(named(SIO_GETS, {}).result);
                       lines.push_back(reply().text());
                       results.push_back(on(1, SIO_FEOF).result);
                   }
               });
    EXPECT_THAT(results, ElementsAre(0, 0x20, -1, 0x20, 0, 0)) << "the keyboard goes on once the end is cleared";
    EXPECT_THAT(lines, ElementsAre("ab", "", "cd"));
}

TEST_F(Files, PositionsCanBeToldAndSet)
{
    folder.write("digits", "0123456789");
    ASSERT_EQ(open("digits", "r+b"), 4);
    // 0xFFFFFFFD is -3, counted from the end: 10 - 3 = 7.
    EXPECT_EQ(on(4, SIO_FSEEK, 2, {0xFFFFFFFD}).result, 0);
    EXPECT_THAT(on(4, SIO_FTELL).payload, ElementsAre(7));
    EXPECT_EQ(on(4, SIO_FSEEK, 1, {1}).result, 0);
    EXPECT_THAT(on(4, SIO_FGETPOS).payload, ElementsAre(8));
    EXPECT_EQ(reply().result, 0);
    EXPECT_EQ(on(4, SIO_FSETPOS, 0, {2}).result, 0);
    EXPECT_EQ(on(4, SIO_FGETC).result, '2');

    EXPECT_EQ(on(4, SIO_FSEEK, 3, {0}).result, -1);
    EXPECT_EQ(on(4, SIO_FSETPOS, 0, {0xFFFFFFFF}).result, 19);
    EXPECT_THAT(on(1, SIO_FTELL).payload, ElementsAre(0xFFFFFFFF));
    EXPECT_EQ(reply().result, 19);
}

TEST_F(Files, TheErrorIndicatorStaysUntilItIsCleared)
{
    folder.write("kept", "contents");
    ASSERT_EQ(open("kept", "r"), 4);
    EXPECT_EQ(on(4, SIO_FPUTC, 'x').result, -1);
    EXPECT_EQ(on(4, SIO_FERROR).result, 0x10);
    EXPECT_EQ(on(4, SIO_CLEARERR).result, 0x10) << "it has no result of its own";
    // Like SIO_CLEARERR, this request leaves the result alone, so the 0x10 of SIO_FERROR is still
    // there.
    EXPECT_EQ(ask(SRV_STDIO, 29).result, 0x10);
    EXPECT_EQ(on(4, SIO_FERROR).result, 0);
}

TEST_F(Files, HandlesRunFrom4To32AndModesAreThoseOfC)
{
    for (const std::string_view mode : {"", "x", "rw", "w,ccs=utf-8", "ax", "+w"})
        EXPECT_EQ(open("new", mode), -1) << mode;
    EXPECT_THAT(folder.names(), IsEmpty());
    EXPECT_EQ(open("new", "r"), -1);
    EXPECT_EQ(open(".", "r"), -1);

    for (int handle = 4; handle <= 32; ++handle)
        EXPECT_EQ(open("new", "a+"), handle);
    // Handles 4 to 32 allow 29 open files. The next open must fail before its "w" creates a file.
    EXPECT_EQ(open("other", "w"), -1);
    EXPECT_FALSE(folder.has("other"));
    EXPECT_EQ(on(32, SIO_FCLOSE).result, 0);
    EXPECT_EQ(open("new", "r"), 32);
}

TEST_F(Files, EveryOperationRefusesABadHandle)
{
    // /dev/full fails when bytes are written out to it, so closing it with a byte still buffered
    // answers -1. The handle is given up all the same, as is handle 5 when its reopening fails.
    ASSERT_EQ(open("/dev/full", "w"), 4);
    ASSERT_EQ(open("file", "w"), 5);
    on(4, SIO_FPUTC, 'x');
    EXPECT_EQ(on(4, SIO_FCLOSE).result, -1);
    EXPECT_EQ(on(5, SIO_FREOPEN, 0, packed("absent") + packed("r")).result, -1);

    // -1, 0 and 33 lie outside the range, 4 and 5 have just been given up, and 6 was not opened.
    for (const int handle : {-1, 0, 4, 5, 6, 33}) {
        for (const FileOperation operation : {SIO_FCLOSE, SIO_FEOF, SIO_FERROR, SIO_FFLUSH, SIO_FGETC, SIO_FPUTC,
                                              SIO_FPUTS, SIO_FREOPEN, SIO_FSEEK, SIO_FSETPOS, SIO_GETC, SIO_PUTC,
                                              SIO_SETVBUF, SIO_UNGETC, SIO_FILENO, SIO_FGETPOS, SIO_FGETS, SIO_FTELL}) {
            // This read sets the result to 0 first, so the -1 that follows comes from the
            // operation itself.
            EXPECT_EQ(on(handle, SIO_FREAD, 1).result, 0);
            EXPECT_EQ(on(handle, operation, 2, packed("a") + packed("w")).result, -1) << handle << " " << +operation;
            // These three send one payload word even when they fail, the others none.
            EXPECT_EQ(reply().payload.size(),
                      operation == SIO_FGETPOS || operation == SIO_FGETS || operation == SIO_FTELL);
        }
        EXPECT_EQ(on(handle, SIO_CLEARERR).result, -1);
        EXPECT_EQ(on(handle, SIO_FWRITE, 1, {0}).result, 0);
    }
}

TEST_F(Files, NamedOperationsAnswerWithDosErrorNumbers)
{
    folder.write("old", "12345");
    folder.write("full/inside", "");
    EXPECT_EQ(named(SIO_RENAME, packed("old") + packed("renamed")).result, 0);
    EXPECT_EQ(named(SIO_RENAME, packed("old") + packed("other")).result, 2);
    // Upper case and a backslash still find full/inside. A rename onto an existing file is refused
    // and leaves that file as it was.
    EXPECT_EQ(named(SIO_RENAME, packed("renamed") + packed("FULL\\INSIDE")).result, 35);
    EXPECT_EQ(folder.read("full/inside"), "");
    EXPECT_EQ(named(SIO_REMOVE, packed("renamed\\below")).result, 3);
    EXPECT_EQ(named(SIO_REMOVE, packed("full")).result, 5);
    EXPECT_EQ(named(SIO_STAT, packed("full")).payload.at(2) & 0xFFFFF000, 0x4000);

    const Words status = named(SIO_STAT, packed("renamed")).payload;
    ASSERT_EQ(status.size(), 11);
    // The mask keeps the upper bits and 0x180, the owner's read and write permission; 0x8180 as a
    // signed 16-bit number extends to 0xFFFF8180.
    EXPECT_EQ(status[2] & 0xFFFFF180, 0xFFFF8180) << "a file to read and write, sign-extended";
    EXPECT_EQ(status[3], 1);
    EXPECT_EQ(status[7], 5);
    EXPECT_EQ(status[9], file_stamp("renamed")->seconds);
    EXPECT_EQ(on(on(open("renamed", "r"), SIO_FILENO).result, SIO_FSTAT).payload, status);

    const std::optional<File> private_file = File::open("renamed");
    // The descriptor is valid in this process but was not opened through the service, so it is
    // refused.
    EXPECT_EQ(on(fileno(private_file->stream()), SIO_FSTAT).result, 6);
    EXPECT_THAT(reply().payload, IsEmpty());

    EXPECT_EQ(named(SIO_REMOVE, packed("renamed")).result, 0);
    EXPECT_EQ(named(SIO_STAT, packed("renamed")).result, 2);
}

TEST_F(Files, StandardInputLosesNothingToTheKeyboardCheckOrToALongLine)
{
    // 251 characters are the most that SIO_GETS returns at once: the longer line comes in two
    // parts, and the line of exactly this length is not followed by an empty one.
    const std::string full(251, 'f');
    std::vector<std::string> lines;
    at_console("ab\r\n" + full + "\n" + full + "rest\nlast", [&] {
        lines.emplace_back(1, static_cast<char>(on(1, SIO_FGETC).result));
        while (named(SIO_GETS, {}).result == 0)
            lines.push_back(reply().text());
    });
    EXPECT_THAT(lines, ElementsAre("a", "b", full, full, "rest", "last"));
    EXPECT_EQ(on(1, SIO_FEOF).result, 0x20);

    folder.write("input", "from a file\n");
    EXPECT_EQ(on(1, SIO_FREOPEN, 0, packed("input") + packed("r")).result, 1);
    EXPECT_EQ(named(SIO_GETS, {}).text(), "from a file");
    for (int handle = 1; handle <= 3; ++handle)
        EXPECT_EQ(on(handle, SIO_FILENO).result, handle - 1);
}

TEST_F(Files, TheConsoleServicesFollowStandardOutputIntoAFileAndSurviveItsClosing)
{
    std::vector<int> results;
    at_console("", [&] {
        results.push_back(named(SIO_PUTS, packed("shown")).result);
        on(3, SIO_FPUTS, 0, packed("complaint"));
        // From here handle 2 is the file log. SRV_PUTS follows it there and, unlike SIO_PUTS, adds
        // no line end.
        results.push_back(on(2, SIO_FREOPEN, 0, packed("log") + packed("w")).result);
        ask(SRV_PUTS, 0, packed("logged"));
        on(2, SIO_FPUTC, '!');
        for (int handle = 1; handle <= 3; ++handle)
            results.push_back(on(handle, SIO_FCLOSE).result);
        // POSIX gives a new file the lowest free descriptor. Closing the standard streams must not
        // let "later" take the place of standard output, or the "x" sent next would land in it.
        results.push_back(open("later", "w"));
        ask(SRV_PUTC, 'x');
        ask(0x81);
        results.push_back(named(SIO_PUTS, packed("lost")).result);
        results.push_back(named(SIO_GETS, {}).result);
    });
    EXPECT_THAT(results, ElementsAre(10, 2, 0, 0, 0, 4, -1, -1));
    EXPECT_EQ(out, "shown\n");
    EXPECT_EQ(err, "complaint");
    EXPECT_EQ(folder.read("log"), "logged!");
    EXPECT_EQ(folder.read("later"), "");
}

} // namespace
} // namespace kaldran::test
