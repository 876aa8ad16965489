#include "tests/support/dsp/test_program.h"
#include "tests/support/process.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using testing::FieldsAre;
using testing::HasSubstr;

const std::string kBanner = "COFF Loader   v4.60\n";

// Adds 1234h to a word of .bss at every start.
constexpr std::string_view kProgram = R"(
        .text   40h
start:  LDI     @total,R0
        ADDI    1234h,R0
        STI     R0,@total
        BR      $
        .bss    100h
total:  .space  1
        .entry  start
)";

struct EmuloadTest : testing::Test, Workbench {
    Bytes coff = assemble(kProgram).coff();

    void SetUp() override { write("prog.out", coff); }

    std::string total() const { return run({"kpan3", "-bd100,100"}).out; }
};

TEST_F(EmuloadTest, RunsAProgramOnAMachineJustPoweredOn)
{
    EXPECT_THAT(run({"emuload", "prog"}), FieldsAre(0, kBanner, ""));
    EXPECT_THAT(total(), HasSubstr("00001234"));
    EXPECT_THAT(run({"emuload", "-Qx", "missing", "PROG.OUT"}), FieldsAre(0, "", ""));
    EXPECT_THAT(total(), HasSubstr("00002468"));
    EXPECT_EQ(run({"emuload", "-n", "prog"}).status, 0);
    EXPECT_THAT(total(), HasSubstr("00002468"));
    EXPECT_EQ(run({"emuload", "-b", "prog"}).status, 0);
    EXPECT_THAT(total(), HasSubstr("00001234"));
}

TEST_F(EmuloadTest, VerboseShowsEverySectionAndBlock)
{
    EXPECT_THAT(run({"emuload", "-qvbn", "prog"}).out,
                testing::EndsWith("   Loading <.text>, addr=0x40, size=0x4\n"
                                  "[00000040]:16:00 01 20 08 34 12 60 02 00 01 20 15 43 00 00 60 \n.\n"
                                  "   Loading <.bss>, addr=0x100, size=0x1\n"));

    write("long.out", assemble(".sect \"coefficients\",20h\nfirst: .word 1\n.global first").coff());
    EXPECT_THAT(run({"emuload", "-qvn", "long"}).out,
                testing::AllOf(HasSubstr(" symbols.  String table size=13\n   1 sections, unswapped format"),
                               HasSubstr("   Loading <coeffici>, addr=0x20, size=0x1\n")));
}

TEST_F(EmuloadTest, AsksForTheNameAndLooksInDDir)
{
    const std::string folder = std::string(200, 'd') + "/v1.0";
    const std::string name(100, 'n');
    write(folder + "/" + name + ".out", coff);
    EXPECT_THAT(run({"emuload"}, folder + "\\" + name + "\n"), FieldsAre(0, kBanner + "   COFF file [.out]: ", ""));
    EXPECT_EQ(run({"emuload", name}).status, 255);
    environment["D_DIR"] = folder;
    EXPECT_EQ(run({"emuload", name}).status, 0);
}

TEST_F(EmuloadTest, TheCommandLinesBaseOverridesDOptions)
{
    environment["KALDRAN_BOARD"] = "30@350,280";
    environment["D_OPTIONS"] = "-b /P  280 -p 240";
    EXPECT_EQ(run({"emuload", "prog"}).status, 0);
    EXPECT_THAT(run({"emuload", "-qp", "240", "prog"}), FieldsAre(255, "\n>> can't intialize the target system\n", ""));
}

TEST_F(EmuloadTest, RefusesFilesThatItCannotRead)
{
    write("later.out", assemble(kProgram).coff({debugger::CoffVersion::Coff2}));
    write("short.out", ByteView(coff).first(60));
    for (const char* name : {"missing", "later", "short"})
        EXPECT_THAT(run({"emuload", "-q", name}), FieldsAre(255, "\n>> error loading file\n", "")) << name;
}

TEST_F(EmuloadTest, UsageTouchesNoMachine)
{
    const Result help = run({"emuload", "prog", "-H"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out,
                testing::StartsWith(" ******QDSP30 SCAN BASED LOADER OPTIONS*******    \n\n  EMULOAD <-options>"));
    EXPECT_THAT(help.out, testing::EndsWith(" -v        Verbose (print debug information       \n"));
    EXPECT_THAT(run({"emuload", "prog", "-p"}), FieldsAre(255, help.out, ""));
    EXPECT_THAT(run({"emuload", "-p", "prog"}), FieldsAre(255, help.out, ""));
    EXPECT_THAT(machines.names(), testing::IsEmpty());
}

} // namespace
} // namespace kaldran::test
