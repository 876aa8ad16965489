/*
 * Runs cc30_main and cc30a_main with option strings against a simulated board and compares the
 * printed text and exit value, in places also host registers, DSP memory and saved files. Board
 * and files outlive a run, so the earlier runs of a test set the scene for the later ones: -ic
 * stores a configuration number, and what the following options may do depends on it. Faults are
 * made by a hook on the bus.
 */
#include "tests/boards/centres/centre_rig.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// Holds one byte, the control register as it was before -cre handed the reset over, for -crs to go
// back to.
constexpr std::string_view kCrFile = "$CR$350.K30";

struct Kpan30 : testing::Test, CentreRig {
    Kpan30() : CentreRig(boards::cc30_main, "30") {}
};

TEST_F(Kpan30, MostActionsNeedAConfiguration)
{
    EXPECT_EQ(run30("-ic"), (CentreRun{255, "ISA I/F configuration is not set\n\n"}));
    for (const char* options : {"-c", "-cr0", "-cre", "-cg", "-frs", "-fe0", "-fm1", "-ba", "-bd0,0", "-imD8000"})
        EXPECT_EQ(run30(options), failure("error: >> KALDRAN-30 ISA I/F configuration not set")) << options;
    for (const char* options : {"-im -im0 -id -frdi -ei -fsr", "-ds"})
        EXPECT_EQ(run30(options).exit_value, 0) << options;

    // An older choice, 2, is on disk when Escape, given as key input, stops the download of 3. The
    // old file has to be gone by then, or it would name a configuration that the board may no
    // longer hold.
    folder.write("$IC$350.K30", Bytes{2});
    EXPECT_EQ(run30("-ic3", "\033"), failure("error: K30-IC>> KALDRAN-30 ISA I/F configuring is user aborted"));
    EXPECT_TRUE(folder.names().empty()) << "the file goes before the download";
    EXPECT_EQ(run30("-ic3"), (CentreRun{3, "ISA I/F is set to configuration #3 (1xSMP @16KB)\n\n"}));
    EXPECT_EQ(run30("-ic"), (CentreRun{3, "ISA I/F configuration ID: #3 (1xSMP @16KB)\n\n"}));

    folder.write("$IC$350.K30", Bytes{6});
    EXPECT_EQ(run30("-ic"), failure("error: invalid KALDRAN-30 ISA I/F configuration file"));
}

TEST_F(Kpan30, HandsTheResetToTheEmuctlAndTakesItBack)
{
    // Control becomes 05h: 01h lets the DSP run and 04h comes from -cg1. The hand-over swaps 01h
    // for 02h and keeps 04h, which gives 06h.
    run30("-ic2 -cr0 -cg1");
    EXPECT_EQ(run30("-crs"), failure("error: error reading file"));
    EXPECT_EQ(run30("-cre").text, "DSP RESET is set under EMUCTL control\n\n");
    EXPECT_EQ(host().control, 0x06);
    EXPECT_EQ(folder.read_bytes(kCrFile), Bytes{0x05});
    EXPECT_EQ(run30("-cr"), (CentreRun{2, "   DSP reset            : under EMUCTL control\n\n"}));

    jam(PORT_CONTROL);
    EXPECT_EQ(run30("-crs").exit_value, 255);
    EXPECT_TRUE(folder.has(kCrFile)) << "the saved state is needed until it has been restored";

    bus.on_access = nullptr;
    EXPECT_EQ(run30("-crs").text, "DSP RESET is restored to 'OFF' (DSP is in the 'RUN' state)\n\n");
    EXPECT_EQ(host().control, 0x05);
    EXPECT_FALSE(folder.has(kCrFile));

    // The saved byte decides just the reset state. 03h lacks the 04h bit, yet control ends at 04h,
    // because that bit is kept from the live register; with both low bits saved the DSP goes into
    // reset.
    folder.write(kCrFile, Bytes{0x03});
    EXPECT_EQ(run30("-crs"), (CentreRun{0, "DSP RESET is restored to 'ON' (DSP is in the 'RESET' state)\n\n"}));
    EXPECT_EQ(host().control, 0x04);

    // A saved 02h stands for EMUCTL control, so -crs performs a new hand-over. It finds 05h after
    // -cr0, and that value takes the place of 02h in the file.
    folder.write(kCrFile, Bytes{0x02});
    run30("-cr0");
    EXPECT_EQ(run30("-crs").text, "DSP RESET is restored under EMUCTL control\n\n");
    EXPECT_EQ(host().control, 0x06);
    EXPECT_EQ(folder.read_bytes(kCrFile), Bytes{0x05}) << "the state that the hand-over replaces is kept";
}

TEST_F(Kpan30, KeepsTheResetWhenItsStateCannotBeSaved)
{
    // The next run finds its configuration but is told to save the reset state in a folder that
    // was not created. Control staying at 01h shows that the save comes before the register is
    // changed.
    run30("-ic2 -cr0");
    EXPECT_EQ(run("-icf" + folder.path() + "/ -cre -crf" + folder.path("missing/")),
              failure("error: file writing error"));
    EXPECT_EQ(host().control, 0x01);
}

TEST_F(Kpan30, OneWindowHasOneMapper)
{
    // The one window is 32 KB, or 2000h words. 123456h divided by 2000h gives page 91h, and the
    // remaining 1456h words times 4 give byte offset 5158h.
    run30("-ic2 -imD8000");
    EXPECT_EQ(run30("-bal123456").text, "SB/W32-address 123456h  <==>  SBPM rg: 0091h   SMP byte-ptr: D800h:5158h\n");
    EXPECT_EQ(run30("-ba").text, "SBPM register : 0091h   (SB address page: 122000h...123FFFh)\n");
    for (const char* options : {"-ba1", "-ba1l0", "-b1d0,0", "-b1w0,0"})
        EXPECT_EQ(run30(options), failure("error: >> incompatible KALDRAN-30 ISA I/F configuration")) << options;
    EXPECT_EQ(run30("-imD4000"), failure("error: >> invalid parameter value"));
    EXPECT_THAT(run30("-ic2 -bal0").text, HasSubstr("<SMP_SEGM>")) << "a download switches the window off";
}

TEST_F(Kpan30, TwoWindowsShowTheSameBus)
{
    // These windows show 800h words each, so F00801h is in page 1E01h. The second starts 2000h
    // bytes after the first: 801h is word 1 of page 1, hence offset 2004h.
    run30("-ic5 -imD4000");
    EXPECT_EQ(run30("-b0wF00801,41424344 -b1dF00801,F00801").text,
              "41424344h is written to the SB *F00801h (SMP#0) 32-bit data word\n\n"
              " addr     -------- SB HEX 32-bit word data (SMP#1) --------    ----- ASCII ----\n"
              "F00801                41424344                                     DCBA\n\n");
    EXPECT_EQ(run30("-ba1l801").text, "SB/W32-address 000801h  <==>  SBPM#1 rg: 0001h   SMP#1 byte-ptr: D400h:2004h\n");
    EXPECT_EQ(run30("-ba").text, "SBPM#0 register : 1E01h   (SB address page: F00800h...F00FFFh)\n"
                                 "SBPM#1 register : 0001h   (SB address page: 000800h...000FFFh)\n");
    EXPECT_THAT(run30("-bd1FFFFF,F00000").text, EndsWith("\n200000    FFFFFFFF    \nerror: SB access error\n\n"));
}

TEST_F(Kpan30, TheDeviceIdBelongsToTheWindowGroup)
{
    run30("-ic1");
    EXPECT_EQ(run30("-frdi -cr").text, "Device ID#              : 3017h\n\n"
                                       "   DSP reset            : ON  (DSP is in RESET state)\n\n");
}

TEST_F(Kpan30, AStatusThatCannotBeReadIsAnError)
{
    run30("-ic1");
    // Loses just the access that carries FLAG_SYS_STATUS to port 753h. The rest of the bus works,
    // so -frs has to notice that its selection did not take.
    bus.on_access = [](BusAccess& access) { access.lost = access.address == 0x753 && access.value == FLAG_SYS_STATUS; };
    EXPECT_EQ(run30("-frs"), failure("error: >> KALDRAN-30 hardware error"));
}

TEST_F(Kpan30, TheDpramInBothModes)
{
    run30("-ic4");
    EXPECT_EQ(run30("-dmw1000@h1,4142").text,
              "ISA DPRAM segment is set to D400:0000/len=16K default (will turn off on exit)\n\n"
              "4142h is written to the DPRAM *001000h:1 16-bit data word\n\n"
              "ISA DPRAM segment is set to OFF\n\n");
    // Word 1000h lies past the first 16 KB, so a 16K window needs a second page for it and a 32K
    // window does not; the rows must be the same. Half 1 is the upper half, hence 41420000h, and
    // the text column starts with the low byte.
    const std::string rows = "addr      ----------- DPRAM HEX 32-bit word data ----------    ----- ASCII ----\n"
                             "0FFF                              -                00000000                ....\n"
                             "1000      41420000                                             ..BA\n\n";
    EXPECT_EQ(run30("-idCC000 -dmdFFF,1000").text, "ISA DPRAM segment is set to CC00:0000  len=16K\n\n" + rows);
    EXPECT_EQ(run30("-idsD0000 -dmdFFF,1000").text, "ISA DPRAM segment is set to D000:0000  len=32K\n\n" + rows);
    EXPECT_EQ(run30("-id").text, "ISA DPRAM segment       : D000:0000  len=32K\n\n");
    EXPECT_THAT(run30("-dmd1FE0,1FFF").text,
                EndsWith("\n1FEC      00000000    00000000    -    00000000    00000000    "
                         "................\nerror: >> invalid parameter value\n\n"));
}

TEST_F(Kpan30, RequestWordsAndSemaphores)
{
    run30("-ic4 -idD4000");
    machine.poke(WordAddress(0x805FFE), 0xBEEF);
    machine.state().dsp.signals.doorbell_rung = true;
    EXPECT_EQ(run30("-ds5,1 -drm12 -drh -fdh"),
              (CentreRun{1, "   DSP->Host Rq /DPRAM  : ON\n\n"
                            "DPRAM *1FFEh (DSP->Host rq) : BEEFh  (DSP->Host rq is set to OFF)\n"
                            "DPRAM *1FFFh (Host->DSP rq) data is set to 0012h  (Host->DSP is set to ON)\n\n"
                            "DPRAM semaphore #5 is set to <1>\n\n"}));
    // The read of 1FFEh in the first run cleared the request, so -fdh now shows OFF. In both runs
    // the request word that is read comes before the one that is written, whatever order was
    // typed.
    EXPECT_EQ(run30("-fdh -drh7 -drm -ds"),
              (CentreRun{0, "   DSP->Host Rq /DPRAM  : OFF\n\n"
                            "DPRAM *1FFFh (Host->DSP rq) : 0012h\n"
                            "DPRAM *1FFEh (DSP->Host rq) data is set to 0007h\n\n"
                            "DPRAM semaphore #:   -0-  -1-  -2-  -3-  -4-  -5-  -6-  -7-\n"
                            "  semaphore state:   <0>  <0>  <0>  <0>  <0>  <1>  <0>  <0>  \n\n"}));
    bus.on_access = [](BusAccess& access) { access.lost = access.operation == BusOperation::Write; };
    EXPECT_EQ(run30("-ds1,1"), (CentreRun{0, "unable to set DPRAM semaphore #1 to <1> (reads as <0>)\n\n"}));
}

TEST(Kpan30A, HasItsOwnTablesAndWords)
{
    CentreRig rig(boards::cc30a_main, "30a");
    EXPECT_EQ(rig.run30("-ic").text, "ISA I/F configuration not set\n\n");
    rig.run30("-ic4");
    // No segment was set before, so the run switches both on at their defaults and off at its end.
    // The request word is FFFh on this board, which the DSP sees at 804000h + FFFh.
    EXPECT_EQ(rig.run30("-ex -er -b1w5,6 -drm7 -ds0").text,
              "EMUCTL-30 is set to emulate external QDSP3x DSP via active buffer pod\n"
              "EMUCTL-30 is reset\n\n"
              "ISA SMP segment is set to D800:0000 default (will be switched off on exit)\n\n"
              "00000006h is written to the SB *000005h (SMP#1) 32-bit data word\n\n"
              "ISA DPRAM segment is set to D400:0000 default (will be switched off on exit)\n\n"
              "DPRAM *FFFh (Host->DSP rq) data is set to 0007h  (Host->DSP is set to ON)\n\n"
              "DPRAM semaphore #0 state  : <0>\n\n"
              "ISA SMP segment is set to OFF\n"
              "ISA DPRAM segment is set to OFF\n\n");
    EXPECT_EQ(rig.machine.peek(WordAddress(5)), 6U);
    EXPECT_EQ(rig.machine.peek(WordAddress(0x804FFF)), 7U);
    EXPECT_THAT(rig.run30("-cre").text, StartsWith("DSP RESET is set under EMUCTL-30 control\n"));
}

} // namespace
} // namespace kaldran::test
