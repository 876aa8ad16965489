/*
 * Checks cc32_main on a simulated 32l board through its printed text: which board it accepts, the
 * fixed order in which it carries out mixed options, the moves of the ECC and the errors of bus
 * accesses. Registers keep their values between the runs of a test, so the steps build on each
 * other.
 */
#include "tests/boards/centres/centre_rig.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

struct Kpan32 : testing::Test, CentreRig {
    Kpan32() : CentreRig(boards::cc32_main, "32l") {}
};

TEST_F(Kpan32, RefusesAnyOtherBoard)
{
    EXPECT_EQ(CentreRig(main, "31").run("-im"), failure("error: KALDRAN-32L not found"));
    EXPECT_EQ(run("-im -ip300"), failure("error: KALDRAN-32L not found"));
}

TEST_F(Kpan32, RunsItsGroupsInOrder)
{
    EXPECT_EQ(run("-im0 -bal1FFFF -ep -frs -cr -frdi -imC8000").text,
              "ISA SMP segment is set to C800:0000\n"
              "Device ID#              : 2617h\n\n"
              "   DSP reset            : ON  (DSP is in RESET state)\n\n"
              "SYS STATUS flag rg      : 00h\n"
              "   SB Acknowledge       : OFF\n"
              "   SB Error             : OFF\n"
              "   DSP->Host Rq         : OFF\n\n"
              "ECC is currently OFF\n\n"
              "SB/W32-address 01FFFFh  <==>  SBPM rg: 000Fh   SMP byte-ptr: C800h:7FFCh\n"
              "ISA SMP segment is set to OFF\n\n");
    EXPECT_EQ(run("-frdi -cr").text, "Device ID#              : 2617h\n\n"
                                     "   DSP reset            : ON  (DSP is in RESET state)\n\n");
    // The low four bits select the page: 13h is shown as 3, and 3 times 2000h words starts at
    // 6000h.
    host().page_mappers[0] = 0x13;
    EXPECT_EQ(run("-ba").text, "SBPM register : 0003h   (SB address page: 006000h...007FFFh)\n");
    EXPECT_THAT(run("-bal0").text, HasSubstr("byte-ptr: <SMP_SEGM>:0000h\n"));
}

TEST_F(Kpan32, MovesTheEcc)
{
    // The steps share one board and must stay in this order, as -ei is ignored just because the
    // step before turned the ECC on. There, -ep280 also overrules the -ex typed with it.
    const std::pair<const char*, const char*> steps[] = {
        {"-ep0", "ECC is already OFF\n\n"},
        {"-ex -ep280 -er", "ECC is allocated to 280H I/O base address\nECC is reset\n\n"},
        {"-ei", "ECC is already ON ('-EI' option is ignored)\n\n"},
        {"-fsrE2 -fr", "FLAG SELECTOR rg is set to E2h (ECC I/O base address FLAG RG)\n"
                       "FLAG STATUS             : 05h (flag rg #E2h (ECC I/O base address FLAG RG))\n\n"},
        {"-ex -er", "ECC is set to OFF\nECC is currently OFF (reset is ignored)\n\n"},
    };
    for (const auto& [options, text] : steps)
        EXPECT_EQ(run(options).text, text);
}

TEST_F(Kpan32, ReportsTheFaultsOfAnSbAccess)
{
    EXPECT_THAT(run("-bw1FFFF,89ABCDEF -bd1FFFF@h1,1FFFF@h1").text, HasSubstr("  89AB  "));
    // An error that is already pending is not cleared on entry here; it is reported after the
    // write message, as if the write had caused it.
    host().sb_error = true;
    EXPECT_THAT(run("-bw0,0").text, EndsWith("data word\nerror: SB access error\n\n"));
    jam(PORT_SBPM0);
    EXPECT_THAT(run("-bd2000,2000").text, EndsWith("ASCII ----\nerror: >> KALDRAN-32L hardware error\n\n"));
}

} // namespace
} // namespace kaldran::test
