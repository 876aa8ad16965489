/*
 * Checks how DOS-style path names are split, joined and resolved, and how files are searched for.
 * The tests run inside a scratch folder, since names without a directory count from the current
 * folder. The search list and the D_SRC variable belong to the whole process, so TearDown puts
 * them back for later tests.
 */
#include "debugger/shell/language/lexer/paths.h"
#include "platform/file_names.h"
#include "platform/folders.h"
#include "tests/support/scratch_folder.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace kaldran::debugger {
namespace {

class Paths : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(change_folder(folder_.path())); }

    void TearDown() override
    {
        // The scratch folder has to be left before folder_ is destroyed.
        EXPECT_TRUE(change_folder(previous_));
        path_source_dirs() = {"."};
        unsetenv("D_SRC");
    }

    // The files are written with their own names as contents, so the result tells which one was
    // opened.
    std::string contents_found(std::string_view name, SearchList list)
    {
        std::optional<File> file = path_fopen(name, "r", list);
        Bytes contents(file ? file->size() : 0);
        return file && file->read(contents) ? std::string(text_of(contents)) : "not found";
    }

    std::string previous_ = current_folder();
    test::ScratchFolder folder_;
};

TEST_F(Paths, SplitsAndJoins)
{
    // The extension begins at the first dot of the file name, not the last, and the dot in the
    // folder does not count.
    const PathParts parts = path_split("c:\\a.b/prog.tar.gz");
    EXPECT_EQ(std::tie(parts.directory, parts.name, parts.extension), std::tuple("c:\\a.b/", "prog", "tar.gz"));
    EXPECT_EQ(path_join("a", "b", "c"), "a\\b.c");
    EXPECT_EQ(path_join("a/", "b", ".c"), "a/b.c");
    EXPECT_EQ(path_join("c:", "b"), "c:b");
    EXPECT_EQ(path_cut_list("a;b;c"), "a");
}

TEST_F(Paths, OnlyTheFilePartHasAnExtension)
{
    EXPECT_EQ(path_default_ext("v1.2/prog", ".out"), "v1.2/prog.out");
    EXPECT_EQ(path_default_ext("prog.obj", "out"), "prog.obj");
    EXPECT_EQ(path_default_ext("prog.obj", "out", Extension::Replace), "prog.out");
    EXPECT_EQ(path_strip_ext("v1.2\\prog"), "v1.2\\prog");
}

TEST_F(Paths, ResolvesDotsAndKeepsTheTypedCase)
{
    EXPECT_EQ(path_absolute("/Usr/./lib/../X.c"), "c:\\Usr\\X.c");
    EXPECT_EQ(path_folded(path_absolute("C:\\..\\..\\Usr/")), "c:\\usr\\");
    EXPECT_EQ(path_absolute("Q:a/.."), "q:\\");
    EXPECT_EQ(host_path(path_absolute("./a/../B.c")), current_folder() + "/B.c");
}

TEST_F(Paths, SearchesHereThenTheListThenTheVariable)
{
    for (const std::string_view name : {"a", "list/a", "list/b", "Env/b", "Env/c", "env/c", "Env/sub/d"})
        folder_.write(name, name);
    // Makes c a folder here, which the search must pass over on its way to the file Env/c.
    folder_.write("c/a folder is no match", "");
    path_source_dirs().emplace_back("list");
    // Blanks as well as semicolons separate the folders, and the missing one is skipped.
    setenv("D_SRC", " missing; Env env", 1);

    EXPECT_EQ(contents_found("A", SearchList::SourceDirList), "a");
    EXPECT_EQ(contents_found("b", SearchList::SourceDirList), "list/b");
    EXPECT_EQ(contents_found("c", SearchList::SourceDirList), "Env/c");
    // A name with a folder in it is not looked for along the lists, though Env/sub/d exists.
    EXPECT_EQ(contents_found("sub/d", SearchList::SourceDirList), "not found");
    EXPECT_EQ(contents_found("b", SearchList::None), "not found");
    EXPECT_EQ(path_search("e", SearchList::SourceDirList).path, path_absolute("e"));
}

} // namespace
} // namespace kaldran::debugger
