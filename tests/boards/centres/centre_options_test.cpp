/*
 * Tests the command lines of the four control centre programs, and the help, register names and
 * error texts they print. A CentreRig runs a program's main function inside the test and returns
 * its exit value and its text without the banner. Option lines are grouped by the verdict expected
 * of them, and expect_verdicts runs each on a new line of its own against one rig. Options are
 * judged before any action, which the tests prove by counting no port accesses.
 */
#include "boards/centres/error_texts.h"
#include "platform/format.h"
#include "tests/boards/centres/centre_rig.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using namespace boards;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr CentreRig::Main kAllCentres[] = {cc30_main, cc30a_main, cc32_main, cc3x_main};

// Each string is a whole command line, and the list it stands in decides which message must
// follow. A line with several options must go wrong in just the way its list says, because the
// full output is compared.
struct Verdicts {
    std::vector<std::string_view> accepted;
    std::vector<std::string_view> invalid;
    std::vector<std::string_view> duplicate;
    std::vector<std::string_view> bad_value;
};

// An accepted line gets as far as a help request at its end.
void expect_verdicts(CentreRig::Main main, const Verdicts& verdicts)
{
    // A 31 serves for all programs, even those for other boards, since no line here may get as far
    // as the hardware.
    CentreRig rig(main, "31");
    rig.watch();
    for (const std::string_view options : verdicts.accepted)
        EXPECT_THAT(rig.run(std::string(options) + " -?").text, StartsWith("usage:")) << options;
    for (const std::string_view options : verdicts.invalid)
        EXPECT_EQ(rig.run(options), failure("error: invalid command line option")) << options;
    for (const std::string_view options : verdicts.duplicate)
        EXPECT_EQ(rig.run(options), failure("error: duplicate or ambigious command line options")) << options;
    for (const std::string_view options : verdicts.bad_value)
        EXPECT_EQ(rig.run(options), failure("error: invalid command line option value")) << options;
    // Covers all the lines above: neither a good nor a bad option may cause an access while the
    // line is being read.
    EXPECT_EQ(rig.accesses, 0);
}

TEST(CentreOptions, CommonToAll)
{
    // Runs on all four programs, so values must suit the narrowest: 1FFFF is the highest address
    // that cc32_main takes. An unknown form or too many digits is invalid, while a well-formed
    // value out of range is a bad value. Thus -bd1@h0,2 mixes units and is invalid, but
    // -bd1@h1,1@h0 ends before it starts and is a bad value. Two settings of one thing are
    // duplicates even if they differ, as in -cr0 -cr1.
    const Verdicts verdicts = {
        .accepted = {"-CD", "-crd -ccd -cgd -cld -cied -cimd", "-cr1 -ccw -cg0 -cl1 -cie0 -cim1", "-fd -fsr -fr -frdi",
                     "-fed -fbd -fhd -fm1", "-fe0 -fh0 -fsrE -frfF", "-imd8000 -im0 -ip350", "-bad", "-bal1FFFF",
                     "-bd5,5 -bw5,FFFFFFFF", "-bd5@h1,6@H0 -bw5@h1,FFFF", "-bd5@b3,5@b3 -bw5@B3,FF", "-ep340 -er"},
        .invalid = {"-",
                    "c",
                    "/c",
                    "-cg2",
                    "-fsr100",
                    "-fr100",
                    "-imD800",
                    "-im0D8000",
                    "-ip",
                    "-ip0350",
                    "-bal",
                    "-bal0000001",
                    "-bd1,",
                    "-bd100",
                    "-bd1@h0,2",
                    "-bd1,2@b0",
                    "-bd1@h0,2@b0",
                    "-bw100",
                    "-bw1,2@h0",
                    "-bw0000001,12345678",
                    "-bd00000001@b0,00002@b0"},
        .duplicate = {"-cr0 -cr1", "-cr1 -cr", "-c -cr0", "-cim -c", "-cch -cc", "-fsr -fsr1", "-fr1 -fr", "-frs -fe0",
                      "-fb -fd", "-fh -fh0", "-im -imD8000", "-im0 -im0", "-ip350 -ip350", "-ba -bal1", "-bal1 -bd1,2",
                      "-bw1,2 -ba", "-bd1,2 -bd3,4", "-ei -ex", "-ep240 -ep280"},
        .bad_value = {"-fsrG", "-imD8001", "-im0D800", "-im00000", "-imA0000", "-ip354", "-ep300", "-ep00", "-balx",
                      "-bd2,1", "-bd1@h1,1@h0", "-bd1@h2,2@h0", "-bd1@b0,2@b4", "-bd,12", "-bd0,1000000", "-bw1@b0,100",
                      "-bw1@h0,10000", "-bw1,123456789", "-bw1,2,3"},
    };
    for (const CentreRig::Main main : kAllCentres)
        expect_verdicts(main, verdicts);
}

TEST(CentreOptions, Kpan30)
{
    // Numbered blocks count separately, so -ba0 and -ba1l5 go together, but a form without a
    // number clashes with the numbered ones, as in -ba -ba1. The -dmd limits are words around the
    // hole in the DPRAM: 1FF0 is byte 0x7FC0 and is refused, while 1FEF to 1FF8 passes because
    // both ends lie outside the hole.
    expect_verdicts(cc30_main,
                    {
                        .accepted = {"-cre -crfC:\\", "-crs -crfx", "-ic05 -icfx", "-imD4000 -ip218", "-idsD0000 -id0",
                                     "-idEC000", "-bd100,F00010", "-ba0 -ba1l5", "-ba0l5 -b1d1,2 -b1w1,2", "-fdh -fe",
                                     "-dmd1FEF,1FF8 -dmw1FFF@b3,1", "-drhFFFF -drm -ds7,1"},
                        .invalid = {"-icf", "-ic000", "-ids", "-ds1,", "-ds1.1", "-drh10000", "-r", "-fc", "-ep"},
                        .duplicate = {"-crfx -cre", "-cr0 -crfx", "-cre -crfx -crfy", "-cre -crs", "-c -cre",
                                      "-ic -ic1", "-id -idsD0000", "-ba1l5 -b1w1,2", "-ba -ba1", "-bd1,2 -ba1",
                                      "-bd1,2 -b1d1,2", "-fdh -frs", "-ds -ds1", "-drh -drh1"},
                        .bad_value = {"-ic6", "-ic10", "-bd200000,200010", "-bal200000", "-dmd1FF0,1FF1", "-dmw2000,0",
                                      "-idsD4000", "-ds8", "-ds1,2", "-ip240", "-ep0"},
                    });
    // The older board's DPRAM is half as large, so the limits halve: word FF0 is byte 0x3FC0, the
    // start of its hole, and word 1000 is byte 0x4000, just past the end.
    expect_verdicts(cc30a_main, {
                                    .accepted = {"-idD4000 -dmdFEF,FFF"},
                                    .invalid = {"-idsD0000"},
                                    .bad_value = {"-dmdFF0,FFF", "-dmw1000,0"},
                                });
}

TEST(CentreOptions, Kpan32)
{
    // Order matters for -ep: followed by -ep240 it is accepted, the other way round it is a
    // duplicate. Here -ep0 excludes -ei, whereas cc3x_main accepts -ep0 -ep240 -ei.
    expect_verdicts(cc32_main, {
                                   .accepted = {"-ep -ep240", "-ex -ep280", "-bd0,1FFFF"},
                                   .invalid = {"-ic", "-cre", "-fdh", "-ba0", "-ds"},
                                   .duplicate = {"-ep240 -ep", "-ep0 -ei", "-ei -ep", "-ep240 -ex"},
                                   .bad_value = {"-bd0,20000", "-bal20000", "-ip210", "-imD4000"},
                               });
}

TEST(CentreOptions, Kpan3)
{
    // The highest I/O base is 3F8, with 400 already out of range. As with -ep on the 32, clearing
    // with -ep0 may come before a new base but not after it.
    expect_verdicts(cc3x_main, {
                                   .accepted = {"-ep0 -ep240 -ei", "-fdsm -fdsr -fcr1 -r", "-ip3F8 -bd200000,FFFFFF"},
                                   .invalid = {"-cre", "-fdh", "-b0d1,2", "-fcr2"},
                                   .duplicate = {"-ep240 -ep0", "-ep -ep0", "-fds -fdsm", "-fdsr -fds", "-fc -fcr0",
                                                 "-fcr -fcr1", "-r -r"},
                                   .bad_value = {"-ip1F8", "-ip400", "-imD4000"},
                               });
}

TEST(CentreUsage, ComesInsteadOfAnyAction)
{
    for (const CentreRig::Main main : kAllCentres) {
        CentreRig rig(main, "31");
        rig.watch();
        // Reading stops at the first -?, so the unknown -zz after it goes unnoticed, while -zz in
        // front of it is an error, as checked below. An empty line, -p alone and a line of ten
        // options also bring the usage.
        for (const char* options : {"", "-p", "-c -?", "-? -?", "-? -zz", "-a -b -c -d -e -f -g -h -i -j"}) {
            const CentreRun run = rig.run(options);
            EXPECT_EQ(run.exit_value, 255) << options;
            EXPECT_THAT(run.text, StartsWith("usage:  KPAN3")) << options;
            EXPECT_THAT(run.text, HasSubstr("  -?             - display current help information\n")) << options;
        }
        EXPECT_EQ(rig.run("-zz -?"), failure("error: invalid command line option"));
        EXPECT_EQ(rig.accesses, 0);
    }
}

TEST(CentreUsage, PausesUntilEscape)
{
    constexpr std::string_view kPause = "\npress any key to continue (ESC to abort) ...";
    CentreRig kpan30(cc30_main, "30");
    EXPECT_THAT(kpan30.run("-?").text, Not(HasSubstr("press any key")));
    // This program pauses only when -p is given. The space passes the first pause and the escape
    // ends the second, so the output stops at the prompt after the second page.
    EXPECT_THAT(kpan30.run("-p -?", " \033").text, EndsWith("DSP-to-HOST REQUEST to 'ON'\n" + std::string(kPause)));

    CentreRig kpan3(cc3x_main, "31");
    // Here the pauses come without -p, and the escape at the first one leaves exactly one page to
    // check.
    const std::string first_page = kpan3.run("-?", "\033").text;
    EXPECT_THAT(first_page, HasSubstr("\n  -c   (-cd)     - display contents of CONTROL REGISTER\n"));
    EXPECT_THAT(first_page, EndsWith("set SB LOCK to 'ON'\n" + std::string(kPause)));
}

TEST(CentreFlags, NameTheRegistersOfEachProgramsBoards)
{
    struct Row {
        CentreRig::Main main;
        std::string_view board;
        std::string_view selector;
        std::string_view name;
    };
    // The wording separates two cases: "incompatible" means that the program knows the register
    // but the board found lacks it, as with E2 on a 31, and "invalid" means that the program has
    // no such register, as with E1 in cc3x_main.
    const Row rows[] = {
        {cc30_main, "30", "00", "K31 FLAG STATUS/CONTROL RG"},
        {cc30_main, "30", "E1", "ISA DPRAM base address FLAG RG"},
        {cc30_main, "30", "E2", "invalid KALDRAN-30 FLAG RG"},
        {cc30a_main, "30a", "E1", "ISA DPRAM base address FLAG RG"},
        {cc32_main, "32l", "00", "K31 FLAG STATUS/CONTROL RG"},
        {cc32_main, "32l", "E2", "ECC I/O base address FLAG RG"},
        {cc32_main, "32l", "E1", "invalid KALDRAN-32L FLAG RG"},
        {cc3x_main, "31m", "00", "K31 rev.1.x FLAG STATUS/CONTROL RG"},
        {cc3x_main, "31m", "E2", "ECC I/O base address FLAG RG"},
        {cc3x_main, "31m", "E4", "incompatible KALDRAN-31M FLAG RG"},
        {cc3x_main, "33", "E4", "COMPATIBILITY FLAG RG"},
        {cc3x_main, "31", "E2", "incompatible KALDRAN-31 FLAG RG"},
        {cc3x_main, "31", "E1", "invalid KALDRAN-3x FLAG RG"},
        {cc3x_main, "31", "2F", "Clear DSP->Host request FLAG RG"},
    };
    for (const Row& row : rows) {
        CentreRig rig(row.main, row.board);
        // Setting the selector is the action used because its report repeats the number and looks
        // up the name for it.
        EXPECT_EQ(rig.run(pc_format("-fsr%s", row.selector)).text,
                  pc_format("FLAG SELECTOR rg is set to %sh (%s)\n\n", row.selector, row.name))
            << row.board << " " << row.selector;
    }
}

TEST(CentreErrors, CodesThatNoActionGivesStillHaveTheirLines)
{
    // No error gives no text; the joined string is empty only if both parts are.
    EXPECT_EQ(cc30_error_text(0) + cc3x_error_text(0), "");
    EXPECT_EQ(cc32_error_text(-1016), "user terminated");
    // The programs do not share one wording: "exceed" and "exceeds" below are both intended, so
    // their texts must not be merged.
    EXPECT_EQ(cc30_error_text(-1019), "error: data exceed the permitted address range");
    EXPECT_EQ(cc3x_error_text(-1019), "error: data exceeds the permitted address range");
    // Unlisted numbers still give a line that carries the number, and its beginning differs
    // between the programs.
    EXPECT_EQ(cc30_error_text(-77), "error: #-77 (call Ostrel Systems Ltd)");
    EXPECT_EQ(cc32_error_text(-2), "internal error #-2 (call Ostrel Systems Ltd)");
}

} // namespace
} // namespace kaldran::test
