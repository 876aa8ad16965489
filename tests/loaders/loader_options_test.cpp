// The loaders' command lines and usage texts.

#include "tests/loaders/loader_rig.h"

namespace kaldran::test {
namespace {

using namespace loaders;
using testing::AllOf;
using testing::EndsWith;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::StartsWith;

TEST(LoaderOptions, AreCheckedBeforeTheFileIsOpened)
{
    // The file named is missing, so this message proves that the options passed and the loader
    // went on to look for it.
    const std::string accepted = "error: input BSF file not found";
    const std::string invalid = "error: invalid command line option";
    const std::string bad_value = "error: invalid value of command line option";
    const std::string duplicate = "error: duplicate or ambigious command line options";
    // Form and value fail differently: -ip3500 has a digit too many and is invalid, while -ip354
    // has the right form but a refused value. The loaders differ too: -ip210 is a bad value to
    // ld32_main and accepted by ld3z_main.
    const struct {
        LoaderMain main;
        Arguments options;
        const std::string& line;
    } cases[] = {
        {ld30_main, {"-LG", "-xi", "-Cr0", "-bcw", "-im0", "-imd4000"}, accepted},
        {ld30_main, {"-lr", "-ln"}, duplicate},
        {ld30_main, {"-ip354"}, bad_value},
        {ld30_main, {"-ip3500"}, invalid},
        {ld30_main, {"-imD800"}, invalid},
        {ld30_main, {"-imD8008"}, bad_value},
        {ld30_main, {"-icf"}, invalid},
        {ld30_main, {"-icf" + std::string(125, 'x')}, invalid},
        {ld3_main, {"-bcb", "-bch"}, duplicate},
        {ld3_main, {"-imD4000"}, bad_value},
        {ld3_main, {"-icf."}, invalid},
        {ld3_main, {"-d", "-?"}, invalid},
        {ld32_main, {"-ip210"}, bad_value},
        {ld3z_main, {"-ip210"}, accepted},
        {ldc_main, {"-d", "-ip3f8"}, accepted},
        {ldc_main, {"-bcw"}, invalid},
        {ldc_main, {"-ipx"}, bad_value},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::PrintToString(each.options));
        // Board "31" will do even for the KALDRAN-30 loaders: the rig then writes no
        // configuration, and these runs end before they touch the board.
        LoaderRig rig(each.main, "31");
        Arguments arguments = each.options;
        arguments.insert(arguments.begin(), rig.folder.path("missing"));
        EXPECT_THAT(rig.run(arguments), is_refused(each.line));
    }
}

TEST(LoaderOptions, IncludeTheFileNameOnlyForCoff)
{
    // The COFF loader counts both arguments as options, so they clash.
    EXPECT_THAT(LoaderRig(ldc_main, "31").run({"-lr", "-ln"}),
                is_refused("error: duplicate or ambigious command line options"));
    // The BSF loader takes "-lr" as its file name, which leaves "-ln" as the only option.
    EXPECT_THAT(LoaderRig(ld3_main, "31").run({"-lr", "-ln"}), is_refused("error: input BSF file not found"));
}

TEST(LoaderUsage, IsEachLoadersOwn)
{
    const struct {
        LoaderMain main;
        const char* banner;
        const char* first_line;
        const char* end;
    } cases[] = {
        {ld30_main, "\nKALDRAN-30 BSF File Loader. v.2.1\n", "usage:  KLOAD30 in_file[.BSF] [",
         "KLOAD30.EXE file)\n\n   -?       - current help \n"},
        {ld30a_main, "\nKALDRAN-30 BSF File Loader. v.1.1\n", "usage:  KLOAD30A in_file[.BSF] [",
         "KLOAD30A.EXE file)\n\n   -?       - current help \n"},
        {ld3_main, "\nKALDRAN-3x BSF Loader. v.3.1\n", "usage:  KLOAD3 in_file[.BSF] [",
         "   -?       - print help\n\n"},
        {ld32_main, "\nKALDRAN-32L BSF File Loader. v.1.1B\n", "usage:  KLOAD32 in_file[.BSF] [",
         "-ip350)\n\n   -?       - current help \n"},
        {ld3z_main, "\nKALDRAN-32L BSF File Loader. v.1.1\n", "usage:  KLOAD3Z in_file[.BSF] [",
         "-ip350)\n\n   -?       - current help \n"},
        {ldc_main, "\nKALDRAN-3x COFF Loader. v.2.2\n", "usage:  KOBJLD3 in_file[.OUT] [", "(default=-ip350)\n"},
    };
    for (const auto& each : cases) {
        LoaderRig rig(each.main, "31");
        // Showing the usage gives status 1, yet the text goes to standard output and the error
        // output stays empty.
        const auto is_usage =
            FieldsAre(1, AllOf(StartsWith(each.banner), HasSubstr(each.first_line), EndsWith(each.end)), "");
        // -? works alone and behind a file name with a valid option, and eight arguments bring the
        // usage text in place of an option error.
        for (const Arguments& arguments :
             {Arguments{}, Arguments{"-?"}, Arguments{"a", "-xi", "-?"}, Arguments(8, "-xi")})
            EXPECT_THAT(rig.run(arguments), is_usage);
        // "\033" is the Escape key, which must keep the ISA I/F section from being shown. The runs
        // above are given no key and must reach the end of the text.
        EXPECT_THAT(rig.run({}, "\033").out, Not(HasSubstr("ISA I/F parameters")));
    }
}

} // namespace
} // namespace kaldran::test
