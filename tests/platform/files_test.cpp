/*
 * Checks how DOS-style names, patterns, files and commands are carried over to the host system.
 * Names are first turned into host paths, and the functions that open, list or replace files
 * accept names in that looser form. FileRewrite writes to a draft beside the target and puts it in
 * place only on commit, which replace_file() does in one call. Each test that touches files works
 * in a scratch folder of its own.
 */
#include "platform/command.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/format.h"
#include "platform/stream.h"
#include "tests/support/console_capture.h"
#include "tests/support/scratch_folder.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kaldran::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::Field;
using testing::UnorderedElementsAre;

TEST(FileNames, EachComponentIsTriedAsTypedAndThenByItsOneMatch)
{
    const ScratchFolder folder;
    for (const char* name : {"Dir/only.txt", "Dir/twin", "Dir/TWIN"})
        folder.write(name, "");

    // The drive letter is dropped, backslashes separate folders, and each part takes the spelling
    // found on disk.
    EXPECT_EQ(host_path("c:" + folder.path("DIR\\Only.TXT")), folder.path("Dir/only.txt"));
    // Two names differ only in case here. The exact one wins, while "Twin" below fits both and so
    // gives no path at all.
    EXPECT_EQ(host_path(folder.path("dir/TWIN")), folder.path("Dir/TWIN"));
    // A last part that fits nothing is kept as typed, so that new files can be created, but its
    // folder is still corrected.
    EXPECT_EQ(host_path(folder.path("dir/New.Out")), folder.path("Dir/New.Out"));
    EXPECT_EQ(host_path(folder.path("dir/Twin")), std::nullopt);
    EXPECT_EQ(host_path("Q:" + folder.path()), std::nullopt);
    EXPECT_FALSE(File::open(folder.path("dir")));
}

TEST(FileNames, DefaultExtensionFollowsTheCaseOfTheFilePart)
{
    // Only the part after the last separator counts: the dot in "a.b" is no extension. A
    // lower-case letter in "Out" makes the extension lower case, "OUT1" has none, and the bare dot
    // of "out." already counts as an extension.
    EXPECT_EQ(with_default_extension("a.b\\Out", ".BSF"), "a.b\\Out.bsf");
    EXPECT_EQ(with_default_extension("dir/OUT1", ".bsf"), "dir/OUT1.BSF");
    EXPECT_EQ(with_default_extension("out.", ".BSF"), "out.");
}

TEST(Folders, ListsWhatFitsAPattern)
{
    const ScratchFolder folder;
    for (const char* name : {"b.c", "A.C", "a.cmd", "plain"})
        folder.write(name, "123");
    const auto named = [](const char* name) { return Field(&FolderEntry::name, name); };

    EXPECT_THAT(list_folder(folder.path("?.c")), ElementsAre(named("A.C"), named("b.c")));
    // As in DOS, `*.*` also fits names without a dot, and `*.` below fits nothing but those.
    EXPECT_THAT(list_folder(folder.path("*a*.*")), ElementsAre(named("A.C"), named("a.cmd"), named("plain")));
    EXPECT_THAT(list_folder(folder.path("*.")), ElementsAre(Field(&FolderEntry::size, 3)));
}

TEST(Files, ADeviceOrAPipeDoesNotPassForAnEmptyFile)
{
    const ScratchFolder folder;
    // Opening a pipe that has no writer would block, so a missing check of the file's kind shows
    // here as a test that hangs.
    ASSERT_EQ(mkfifo(folder.path("pipe").c_str(), S_IRWXU), 0);
    EXPECT_EQ(read_file("/dev/zero"), std::nullopt);
    EXPECT_EQ(read_file(folder.path("pipe")), std::nullopt);
    EXPECT_EQ(read_file(folder.write("empty", "")), Bytes());
}

TEST(FileRewrite, ShowsNothingUntilItIsCommitted)
{
    const ScratchFolder folder;
    folder.write("old", "before");
    for (const char* name : {"old", "new"}) {
        std::optional<FileRewrite> rewrite = FileRewrite::begin(folder.path(name));
        // The flush makes sure the new bytes have left the program's buffer, so that the old
        // content survives a real draft and not just unwritten data.
        ASSERT_TRUE(rewrite->file().write("after") && rewrite->file().flush());
    }
    EXPECT_THAT(folder.names(), ElementsAre("old"));
    EXPECT_EQ(folder.read("old"), "before");
}

// A program that is killed between naming its new file and renaming it leaves the draft, for the next rewrite there.
TEST(FileRewrite, RemovesTheDraftsOfProgramsThatHaveEnded)
{
    const ScratchFolder folder;
    const pid_t ended = fork();
    // _exit() skips the destructors and exit handlers that the child has copied from the test
    // program.
    if (ended == 0)
        _exit(0);
    // Until it is waited for, an ended child still holds its process number and could pass for a
    // running program.
    waitpid(ended, nullptr, 0);
    const std::string abandoned = pc_format(".kaldran-%ld-0", ended);
    // The parent is surely still running and is not this process, so its draft must be left alone.
    const std::string in_progress = pc_format(".kaldran-%ld-3", getppid());
    folder.write(abandoned, "lost");
    folder.write(in_progress, "still being written");
    folder.write(".kaldran-notes", "");

    ASSERT_TRUE(replace_file(folder.path("data.bsf"), bytes_of("new")));
    EXPECT_THAT(folder.names(), UnorderedElementsAre(".kaldran-notes", in_progress, "data.bsf"));
}

// Both streams hold bytes of their own around the copy: read ahead on one side, not yet written on the other.
TEST(Files, CopyFromMovesOnLikeReadingAndWriting)
{
    const ScratchFolder folder;
    folder.write("from", "0123456789");
    std::optional<File> from = File::open(folder.path("from"));
    std::optional<File> to = File::open(folder.path("to"), "w+b");
    std::array<std::uint8_t, 2> two{};
    ASSERT_TRUE(from->read(two) && to->write("ab"));

    // The copy starts at the reader's place, after "01", and goes behind the "ab" not yet written.
    // It takes "23456", so the next read gives "78" and "z" follows the copied bytes.
    EXPECT_EQ(to->copy_from(*from, 5), 5U);
    ASSERT_TRUE(from->read(two));
    EXPECT_EQ(text_of(two), "78");
    ASSERT_TRUE(to->write("z") && to->close());
    EXPECT_EQ(folder.read("to"), "ab23456z");
}

// As under DOS, the read-only mark holds for every user, the superuser too.
// A program may read and write a stream in turn without seeking between, as the host's C library does not allow.
TEST(Streams, ReadingAndWritingInTurnStayAtTheirPlace)
{
    const ScratchFolder folder;
    const std::string name = folder.write("turns.txt", "0123456789");
    {
        std::optional<Stream> stream = Stream::open(name, "r+b");
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->get(), '0');
        EXPECT_EQ(stream->write(bytes_of(std::string_view("ab"))), 2U);
        // The byte put back is seen by the next get() but is not written to the file. Reading then
        // goes on at offset 3, and "c" replaces the 4.
        EXPECT_TRUE(stream->unget('x'));
        EXPECT_EQ(stream->get(), 'x');
        EXPECT_EQ(stream->get(), '3');
        EXPECT_EQ(stream->write(bytes_of(std::string_view("c"))), 1U);
        EXPECT_TRUE(stream->close());
    }
    EXPECT_EQ(folder.read("turns.txt"), "0ab3c56789");
}

// Renaming a draft over a file asks no permission of the file itself, only of its folder, so a
// rewrite has to check the mark on its own.
TEST(FileRewrite, LeavesAWriteProtectedFileAlone)
{
    const ScratchFolder folder;
    fs::permissions(folder.write("locked", "before"), fs::perms::owner_read);
    EXPECT_FALSE(FileRewrite::begin(folder.path("locked")));
    EXPECT_FALSE(replace_file(folder.path("locked"), bytes_of("after")));
    EXPECT_EQ(folder.read("locked"), "before");
}

TEST(FileRewrite, KeepsPermissionsAndLinks)
{
    const ScratchFolder folder;
    constexpr fs::perms kPermissions = fs::perms::owner_all | fs::perms::group_read;
    fs::permissions(folder.write("deep/real", "before"), kPermissions);
    fs::create_symlink("deep/real", folder.path("link"));

    // The new content must go to the file behind the link. Renaming a draft onto the link's own
    // name would replace the link and leave deep/real as it was.
    ASSERT_TRUE(replace_file(folder.path("LINK"), bytes_of("after")));
    EXPECT_TRUE(fs::is_symlink(folder.path("link")));
    EXPECT_EQ(folder.read("deep/real"), "after");
    EXPECT_EQ(fs::status(folder.path("deep/real")).permissions(), kPermissions);

    // The link now points to nothing, and the rewrite creates the file it names.
    fs::remove(folder.path("deep/real"));
    ASSERT_TRUE(replace_file(folder.path("link"), bytes_of("anew")));
    EXPECT_EQ(folder.read("deep/real"), "anew");
    EXPECT_FALSE(replace_file("/dev/full", bytes_of("lost")));
}

TEST(Commands, AQuotedWordReachesTheCommandUnchanged)
{
    // Holds a single quote along with characters that the shell would expand, run or split on. The
    // `exit 7` shows that the command's status is passed on as well.
    const std::string nasty = "it's $HOME; `true` \"\\ *";
    const CapturedRun run =
        run_captured([&] { return run_command("printf %s " + shell_word(nasty) + "; exit 7").value(); });
    EXPECT_EQ(run.out, nasty);
    EXPECT_EQ(run.status, 7);
}

} // namespace
} // namespace kaldran::test
