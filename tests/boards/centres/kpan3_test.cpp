/*
 * Checks cc3x_main on simulated 31, 31m and 33 boards, from control and flag registers to bus
 * writes, dumps and the emulator options. The program sorts the typed options into its own order,
 * and both the text and the exit value follow that order. A test prepares the board through
 * host(), poke or an earlier run, then compares the output and often the registers left behind.
 * Hooks on the bus lose or alter accesses to show how a failure is reported.
 */
#include "tests/boards/centres/centre_rig.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

struct Kpan3 : testing::Test, CentreRig {
    Kpan3() : CentreRig(boards::cc3x_main, "31") {}

    // Puts the window at D800:0000, so that a run needs no default segment and prints no lines
    // about switching it. The value 4 would mean D000:0000.
    void switch_window_on() { host().smp_base = 5; }
};

TEST_F(Kpan3, SetsAndShowsControl)
{
    // The options are typed in exactly the reverse of the order in which they take effect. Setting
    // gives exit value 0, whereas the plain -c below returns the register itself.
    EXPECT_EQ(run("-cim1 -cie1 -cl1 -cg0 -cch -cr0"),
              (CentreRun{0, "DSP RESET is set to 'OFF' (DSP is in the 'RUN' state)\n"
                            "SB Cycle format is set to 16-bit words\n"
                            "SB G-LOCK is set to OFF\n"
                            "SB LOCK is set to ON\n"
                            "SB Error IE is set to ON\n"
                            "DSP->Host Rq IE is set to ON\n\n"}));
    EXPECT_EQ(run("-c"), (CentreRun{0xD9, "CONTROL rg              : D9h\n"
                                          "   DSP reset            : OFF (DSP is in the 'RUN' state)\n"
                                          "   SB cycle format      : 16-bit words\n"
                                          "   SB G-LOCK            : OFF\n"
                                          "   SB LOCK              : ON\n"
                                          "   SB Error IE          : ON\n"
                                          "   DSP->Host Rq IE      : ON\n\n"}));
    jam(PORT_CONTROL);
    // The first message is out before the failed register write ends the run, so the lock message
    // does not appear.
    EXPECT_EQ(run("-ccb -cl0"), failure("error: cannot set KALDRAN-3x control signals",
                                        "SB Cycle format is set to 8-bit words (BYTE)\n"));
}

TEST_F(Kpan3, ExitsWithTheLastValueReadInTheOrderOfTheActions)
{
    run("-cr0 -ccw -cie1 -fsrF0");
    // -cc is read after -cr wherever it stands, so both orders of thinking about "-cc -cr" end
    // with 2. Setting a bit, -frdi and -ba leave the exit value alone, which is why the long row
    // still returns 2. The board is shared, so -cg1 stays in force for the rows after it.
    const std::pair<const char*, int> cases[] = {
        {"-cr", 1},  {"-cc", 2},   {"-cc -cr", 2},     {"-cie", 1},    {"-cim", 0},   {"-fe -cr", 0},
        {"-fds", 2}, {"-fdsr", 1}, {"-fdsr -fdsm", 1}, {"-fsr", 0xF0}, {"-fr", 0x17}, {"-cc -cg1 -frdi -ba", 2},
        {"-fb", 1},  {"-frs", 1},
    };
    for (const auto& [options, value] : cases)
        EXPECT_EQ(run(options).exit_value, value) << options;
}

TEST_F(Kpan3, StatusFlagsAndRequests)
{
    host().sb_error = true;
    machine.state().dsp.signals.acknowledged = true;
    EXPECT_EQ(run("-frs -frdi"), (CentreRun{0xC0, "Device ID#              : 0117h\n"
                                                  "SYSTEM STATUS FLAG rg   : C0h\n"
                                                  "   SB Acknowledge       : OFF\n"
                                                  "   SB Error             : ON\n"
                                                  "   DSP->Host Rq         : ON\n\n"}));
    EXPECT_EQ(run("-fm1 -fh0 -fe0").text,
              "SB Error is cleared\nDSP->Host Rq is cleared\nHost->DSP Rq is generated\n\n");
    EXPECT_EQ(run("-frs").exit_value, 0);

    // With the error flag reading inverted, a cleared error looks as if it were still set. The
    // message is printed before the flag is checked, so it precedes the failure.
    invert_flag(FLAG_SYS_STATUS, SYS_SB_ERROR);
    EXPECT_EQ(run("-fe0"), failure("error: cannot set KALDRAN-3x control signals", "SB Error is cleared\n"));
}

TEST_F(Kpan3, ReachesOnlyFlagRegistersThatHaveAName)
{
    EXPECT_EQ(run("-fsrE0 -fr4").text, "FLAG SELECTOR rg is set to E0h (ISA SMP base address FLAG RG)\n"
                                       "FLAG RG #E0h (ISA SMP base address FLAG RG) is set to 04h\n\n");
    EXPECT_EQ(run("-im -fr"),
              (CentreRun{4, "ISA SMP segment         : D000:0000\n\n"
                            "FLAG DATA rg            : 04h (flag rg #E0h (ISA SMP base address FLAG RG))\n\n"}));
    // Selecting a register without a name succeeds and is merely remarked on; it is the access to
    // its data that fails. F0h has a name but refuses a write.
    EXPECT_EQ(run("-fsr60 -fr"), failure("error: invalid KALDRAN-3x flag register",
                                         "FLAG SELECTOR rg is set to 60h (invalid KALDRAN-3x FLAG RG)\n"));
    EXPECT_THAT(run("-fsrE4").text, HasSubstr("(incompatible KALDRAN-31 FLAG RG)"));
    EXPECT_THAT(run("-fsr2F").text, HasSubstr("(Clear DSP->Host request FLAG RG)"));
    EXPECT_THAT(run("-fsrF0 -fr12").text, EndsWith("is set to 12h\nerror: read-only KALDRAN-3x flag register\n\n"));
}

TEST_F(Kpan3, OnlyTheKaldran33HasTheCompatibilityRegister)
{
    EXPECT_EQ(run("-fcr1"), failure("error: incompatible KALDRAN-3x flag register"));
    CentreRig other(main, "33");
    EXPECT_EQ(other.run("-fcr1"), (CentreRun{0, "PIOX/SIOX DSP SOFTWARE RESET ENABLE is set to ON\n\n"}));
    EXPECT_EQ(other.run("-fc"),
              (CentreRun{1, "COMPATIBILITY FLAG rg   : 01h\n"
                            "   PIOX/SIOX sft reset  : ON (PIOX and SIOX reset are controlled by 'QV33 DSP)\n\n"}));
}

TEST_F(Kpan3, TheSoftwareResetLeavesADspThatIdles)
{
    run("-cg1 -ccw -fsrF1 -bw100000,1");
    host().sb_error = true;
    EXPECT_EQ(run("-r").text, "KALDRAN-31 host I/F has been reset. DSP is put into 'RESET' state.\n\n");
    // None of these values can be negative, so the sum is 0 just when all four are 0.
    EXPECT_EQ(host().control + host().selector + host().smp_base + host().page_mappers[0], 0);
    EXPECT_FALSE(host().sb_error);

    // The reset left code for the DSP to idle on: once released, it is still at address 1 after
    // running for a while.
    run("-cr0");
    machine.run_dsp(1000);
    EXPECT_EQ(machine.reg(kRegPc), 1U);

    bus.on_access = [](BusAccess& access) { access.lost = access.operation == BusOperation::Write; };
    // The earlier reset already left the right word at address 1. Without this change the lost
    // writes would go unnoticed, since reading back would still find it.
    machine.poke(WordAddress(1), 0);
    EXPECT_EQ(run("-r"), failure("error: cannot set KALDRAN-3x control signals"));
}

TEST_F(Kpan3, ThePageMapper)
{
    EXPECT_EQ(run("-bal81234"), failure("K3X-API error>> SMP I/F is OFF"));
    // 81234h divided by 2000h words gives page 40h; the remaining 1234h words times 4 give offset
    // 48D0h. Page 100h, tried below, would begin at 200000h and is refused.
    switch_window_on();
    EXPECT_EQ(run("-bal81234").text, "SB/W32-address 081234h  <==>  SMP rg: 0040h   SMP byte-ptr: D800h:48D0h\n");
    EXPECT_EQ(run("-ba").text, "SMP register  : 0040h (SB-page @: 080000h...081FFFh)\n");
    host().page_mappers[0] = 0x100;
    EXPECT_EQ(run("-ba").text, "SMP register  : 0100h (invalid SB area)\n");
    jam(PORT_SBPM0);
    EXPECT_THAT(run("-bal0").text, EndsWith("error: cannot set KALDRAN-3x control signals\n\n"));
}

TEST_F(Kpan3, WritesEachUnitAndBorrowsTheWindow)
{
    EXPECT_EQ(run("-bwC00000,11223344").text,
              "ISA SMP segment is set to D800:0000 default (will be switched off on exit)\n\n"
              "11223344h is written to the SB *C00000h 32-bit data word\n\n"
              "ISA SMP segment is set to OFF\n\n");
    // With the window already on, the writes print no segment lines and must leave it on. They
    // change parts of 11223344h: the upper half becomes 0ABCh, then byte 1 becomes 05h, giving
    // 0ABC0544h.
    switch_window_on();
    EXPECT_EQ(run("-bwC00000@h1,abc").text, "0ABCh is written to the SB *C00000h:1 16-bit data word\n\n");
    host().sb_error = true;
    EXPECT_EQ(run("-bwC00000@b1,5").text, "note: SB-Error has been detected on entry ... cleared\n\n"
                                          "05h is written to the SB *C00000h:1 data byte\n\n");
    EXPECT_EQ(machine.peek(WordAddress(0xC00000)), 0x0ABC0544U);
    EXPECT_EQ(host().smp_base, 5);
}

TEST_F(Kpan3, DumpsAlignedRowsAcrossAPage)
{
    switch_window_on();
    // The four words straddle the page edge at 2000h, so the mapper has to move in mid-dump. Items
    // start in the column that their address calls for. Text runs from the low byte up: 1F204546h
    // gives "FE ." with 1Fh as a dot, while 7Fh and B1h are passed through.
    const std::uint32_t words[] = {0x44434241, 0x1F204546, 0xB17F1B00, 0x7A797877};
    machine.poke(WordAddress(0x1FFE), words);
    EXPECT_EQ(run("-bd1FFE,2001").text,
              " addr     ------------ SB HEX 32-bit word data ------------    ----- ASCII ----\n"
              "001FFE                            -    44434241    1F204546            ABCDFE .\n"
              "002000    B17F1B00    7A797877                                 ..\x7F\xB1wxyz\n\n");
    EXPECT_EQ(run("-bd1FFE@h1,2000@h0").text,
              " addr     ------------ SB HEX 16-bit word data ------------    ----- ASCII ----\n"
              "001FFE                            -        4443  4546  1F20              CDFE .\n"
              "002000    1B00                                                 ..\n\n");
    EXPECT_EQ(run("-bd2000@b2,2002@b0").text,
              " addr     ---------------- SB HEX BYTE data ---------------    ----- ASCII ----\n"
              "002000          7F B1 77 78 79 7A - 00                           \x7F\xB1wxyz.\n\n");
}

TEST_F(Kpan3, AnSbErrorEndsTheDumpAfterItsItem)
{
    bus.on_access = [this](BusAccess& access) {
        // D8014h is 14h bytes into the window, which is word 5. The row at 4 therefore ends after
        // its second item, and the error stays pending for the next run to clear.
        if (access.operation == BusOperation::Read && access.address == 0xD8014)
            host().sb_error = true;
    };
    EXPECT_THAT(run("-bd0,100").text, EndsWith("....\n000004    00000000    00000000    \nerror: SB access error\n\n"));
    EXPECT_EQ(host().smp_base, 5) << "a failed run leaves the window on";
    EXPECT_THAT(run("-bd0,0").text, StartsWith("note: SB Error has been detected on entry ... cleared\n\n addr"));
}

// Six lines of banner and a header come before the first row.
TEST_F(Kpan3, ADumpPausesAtTheTwentySecondLineAndEscapeEndsOnlyTheDump)
{
    switch_window_on();
    const CentreRun dump = run("-bd0,1000 -im0", " \033");
    // A row is the last of its page when the prompt follows its 79 characters directly, 80 places
    // after the newline before it. A row that was not printed gives a difference of 0 and fails
    // too.
    const auto last_row_of_page = [&](const std::string& address) {
        return dump.text.find("\n\npress any key", dump.text.find("\n" + address)) - dump.text.find("\n" + address) ==
               80;
    };
    EXPECT_TRUE(last_row_of_page("000038")) << dump;
    EXPECT_TRUE(last_row_of_page("00008C")) << dump;
    EXPECT_THAT(dump.text, EndsWith("(ESC to abort) ...\nISA SMP segment is set to OFF\n\n"));
    EXPECT_EQ(dump.text.find("000090"), std::string::npos);
    EXPECT_EQ(dump.exit_value, 0);
}

TEST_F(Kpan3, SwitchesAnEmuctl)
{
    EXPECT_EQ(run("-ex -ep").text, "EMUCTL is configured to emulate external QDSX DSP\n\n");
    EXPECT_TRUE(host().external_pod);
    // The emulator is addressed at 280h here, so the on-board setting does not reach the one on
    // this board.
    EXPECT_EQ(run("-ei -er -ep280").text, "EMUCTL is configured to emulate the on-board 'Q3x DSP\nEMUCTL is reset\n\n");
    EXPECT_TRUE(host().external_pod) << "this board's EMUCTL is at 240h";
}

TEST(Kpan3Ecc, AllocatesAndReleasesIt)
{
    CentreRig rig(boards::cc3x_main, "31m");
    // One board goes through the steps in order. Where -ep320 is typed with -ep0, the move wins
    // and the ECC is not reported as switched off in between.
    const std::pair<const char*, const char*> steps[] = {
        {"-ep -er", "ECC is currently OFF\nECC is currently OFF (reset is ignored)\n\n"},
        {"-ei -er", "ECC is allocated to default 240H I/O base address\nECC is reset\n\n"},
        {"-ep0 -ep320 -ei",
         "ECC is allocated to 320H I/O base address\nECC is already ON ('-EI' option is ignored)\n\n"},
        {"-ep", "ECC is currently allocated to 320H I/O address\n"},
        {"-ep0 -ex", "ECC is set to OFF\nECC is already OFF\n\n"},
    };
    for (const auto& [options, text] : steps)
        EXPECT_EQ(rig.run(options), (CentreRun{0, text}));
}

} // namespace
} // namespace kaldran::test
