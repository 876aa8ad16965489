/*
 * Feeds instruction words to the disassembler and compares the printed line with the expected
 * text. The tables go through expect_texts, which formats each word at one fixed address and cuts
 * off the label column; the last test looks at whole lines instead. Without a program the operands
 * are plain numbers. SmallProgram supplies names, and the formatter asks it for functions, labels,
 * data and locals through its overridden methods.
 */
#include "debugger/views/disassembler/disassembler.h"

#include <gtest/gtest.h>

namespace kaldran::debugger {
namespace {

// A line begins with ten columns for the label, which are blank where the address has none.
constexpr std::size_t kLabelColumn = 10;

struct Case {
    std::uint32_t word;
    std::string_view text;
};

// The address 0x1004 takes part in the results: branch targets are counted from it, and locals are
// looked up in the function around it. No label of SmallProgram lies there, so cutting off the
// first ten columns loses nothing.
void expect_texts(std::initializer_list<Case> cases, const DasmProgram& program = {})
{
    for (const auto& [word, text] : cases)
        EXPECT_EQ(dasm_format_insn(word, WordAddress(0x1004), program).substr(kLabelColumn), text) << std::hex << word;
}

TEST(Disassembler, PrintsEveryFormatClass)
{
    // Mnemonics are padded to seven columns, and that holds without operands too, hence the
    // trailing blanks. Immediates are signed for integers, so FFFE prints as -2. The short float
    // 0400 has exponent 0 and fraction one half, which makes 1.50.
    expect_texts({
        {0x0269FFFE, "ADDI   -2,AR1"},     {0x02211234, "ADDI   @01234H,R1"},
        {0x05830008, "FLOAT  AR0,R3"},     {0x0F2B0000, "PUSH   AR3"},
        {0x0EA70000, "POPF   R7"},         {0x06000000, "IDLE   "},
        {0x06000001, "IDLE2  "},           {0x10800000, "MAXSPEED"},
        {0x10800001, "LOPOWER"},           {0x10800002, "PWRDN  "},
        {0x16000000, "SIGI   "},           {0x0C800000, "NOP    "},
        {0x0CC02105, "NOP    *AR1++(5)"},  {0x66000000, "SWI    "},
        {0x1542C300, "STI    R2,*AR3"},    {0x08700080, "LDP    0800000H"},
        {0x08718000, "LDI    -32768,IR0"}, {0x139B001C, "RPTS   PC"},
        {0x2122C001, "ADDI3  R1,*AR0,R2"}, {0x27480921, "SUBI3  *AR1++(1),AR1,AR0"},
        {0x23E0C1C0, "CMPI3  *AR0,*AR1"},  {0x52E10007, "LDIZ   7,R1"},
        {0x50000001, "LDIU   R1,R0"},      {0x07610400, "LDF    1.50,R1"},
        {0x05080001, "FIX    R1,AR0"},     {0x43E20800, "LDFN   -2.00,R2"},
        {0x11E10001, "ROL    R1"},         {0x1B200010, "IACK   @010H"},
    });
}

TEST(Disassembler, PrintsTransfersOfControl)
{
    // A relative branch counts from the next word and a delayed one from behind its three slots.
    // With FFFF, or -1, BZ gives 1004h + 1 - 1 = 1004h and BZD gives 1004h + 3 - 1 = 1006h. Trap
    // numbers are printed less 20h, so 23h becomes 3.
    expect_texts({
        {0x60123456, "BR     0123456H"},
        {0x61000040, "BRD    0000040H"},
        {0x63000040, "CALL   0000040H"},
        {0x64000040, "RPTB   040H"},
        {0x6A05FFFF, "BZ     0001004H"},
        {0x6A25FFFF, "BZD    0001006H"},
        {0x68000001, "BU     R1"},
        {0x72200002, "CALLU  0001007H"},
        {0x6E40FFFB, "DB     AR1,0001000H"},
        {0x6E60FFFB, "DBD    AR1,0001002H"},
        {0x6DE60002, "DBNZD  AR7,R2"},
        {0x74050023, "TRAPZ  3"},
        {0x7400003F, "TRAP   31"},
        {0x74120023, "TRAPNLUF 3"},
        {0x78800000, "RETS   "},
        {0x78120000, "RETINLUF"},
    });
}

// In the multiply pairs, bits 24 and 25 choose which operands come from memory, and the four rows
// go through 0 to 3. Bit 23 picks R0 or R1 for the product and bit 22 picks R2 or R3 for the sum,
// so 8593h writes R1 and R2.
TEST(Disassembler, PrintsParallelForms)
{
    // The register fields hold 1, 2 and 3, the high byte *AR4 and the low byte *AR5.
    expect_texts({
        {0xD853C4C5, "LDF    *AR5,R1 || STF R3,*AR4"},
        {0xCA53C4C5, "ABSI   *AR5,R1 || STI R3,*AR4"},
        {0xC253C4C5, "STI    R3,*AR4 || STI R1,*AR5"},
        {0xC653C4C5, "LDI    *AR4,R2 || LDI *AR5,R1"},
        {0xEC53C4C5, "SUBI3  R2,*AR5,R1 || STI R3,*AR4"},
        {0xCC53C4C5, "ADDF3  *AR5,R2,R1 || STF R3,*AR4"},
        {0x8013C4C5, "MPYF3  *AR5,*AR4,R0 || ADDF3 R3,R2,R2"},
        {0x8593C4C5, "MPYF3  R2,*AR4,R1 || SUBF3 R3,*AR5,R2"},
        {0x8A53C4C5, "MPYI3  R3,R2,R0 || ADDI3 *AR5,*AR4,R3"},
        {0x8FD3C4C5, "MPYI3  *AR4,R2,R1 || SUBI3 *AR5,R3,R3"},
    });
}

TEST(Disassembler, PrintsIndirectModes)
{
    // The low half holds the mode in bits 11 to 15, the register in 8 to 10 and the displacement
    // below. 0902h is mode 1, AR1 and 2. A displacement of 0 prints with a plus even in the
    // subtracting mode, and the modes that use IR0 or IR1 ignore the low byte.
    expect_texts({
        {0x084001FF, "LDI    *+AR1(255),R0"},
        {0x08400902, "LDI    *-AR1(2),R0"},
        {0x08400900, "LDI    *+AR1(0),R0"},
        {0x08403902, "LDI    *AR1--(2)%,R0"},
        {0x08405102, "LDI    *++AR1(IR0),R0"},
        {0x0840B100, "LDI    *AR1++(IR1)%,R0"},
        {0x0840C900, "LDI    *AR1++(IR0)B,R0"},
    });
}

TEST(Disassembler, AWordWithAFieldOutOfRangeIsData)
{
    // One bad field turns the whole word into data instead of a partly decoded line. What is bad
    // depends on the instruction: FLOAT takes AR0 as its source but not as its destination, and PC
    // is refused by LDI although RPTS accepts it.
    expect_texts({
        {0x90000000, ".word 090000000H"}, // no instruction
        {0xF0000000, ".word 0f0000000H"},
        {0x0840D000, ".word 0840d000H"},  // indirect mode 26
        {0xD853D0C5, ".word 0d853d0c5H"}, // likewise, in a pair
        {0x0800001C, ".word 0800001cH"},  // LDI PC,R0
        {0x01800008, ".word 01800008H"},  // ADDF AR0,R0
        {0x01880000, ".word 01880000H"},  // ADDF R0,AR0
        {0x051C0000, ".word 051c0000H"},  // FIX R0,PC
        {0x05880000, ".word 05880000H"},  // FLOAT R0,AR0
        {0x20880000, ".word 020880000H"}, // ADDF3 R0,R0,AR0
        {0x23000800, ".word 023000800H"}, // CMPF3 R0,AR0
        {0x0FA80000, ".word 0fa80000H"},  // PUSHF AR0
        {0x15600000, ".word 015600000H"}, // a store into an immediate
        {0x06200001, ".word 06200001H"},  // IDLE with an operand
        {0x6A150000, ".word 06a150000H"}, // condition 21
        {0x5A800000, ".word 05a800000H"},
        {0x6800001D, ".word 06800001dH"}, // a branch to register 29
    });
}

// The function "scale" at 1000h-100Fh, the label "boot" at 40h and the array "table" at 800010h-80001Fh.
struct SmallProgram : DasmProgram {
    // A member and not a constant, so that a test can put in a name of another length.
    std::string function_name = "scale";

    // The page supplies the upper bits of a direct address: 80h with the operand 0010h gives
    // 800010h, the start of table.
    std::uint32_t data_page() const override { return 0x80; }

    std::optional<DasmSymbol> data_at(WordAddress address) const override
    {
        const DasmSymbol table{"table", WordAddress(0x800010)};
        // One comparison serves for both ends of the range when the difference is unsigned, since
        // an address below the start wraps to a large number.
        return address - table.start < 0x10 ? std::optional(table) : std::nullopt;
    }

    std::optional<DasmSymbol> function_at(WordAddress address) const override
    {
        // The start is returned with the name, which lets the formatter print a distance such as
        // scale+12 for 100Ch.
        const DasmSymbol function{function_name, WordAddress(0x1000)};
        return address - function.start < 0x10 ? std::optional(function) : std::nullopt;
    }

    std::optional<std::string> label_at(WordAddress address) const override
    {
        if (address.value == 0x40 || address.value == 0x1008)
            return address.value == 0x40 ? "boot" : "retry";
        return std::nullopt;
    }

    std::optional<std::string> local_at_offset(WordAddress address, int offset) const override
    {
        // Locals exist just inside the function. The test for it uses the address of the
        // instruction, not that of the operand.
        if (function_at(address) && (offset == 1 || offset == -2))
            return offset == 1 ? "sum" : "count";
        return std::nullopt;
    }
};

TEST(Disassembler, UsesTheProgramsNames)
{
    // Offsets from AR3 are looked up as locals, while the same offset from AR2 stays a number. The
    // short operand byte of ADDI3 has no room for a displacement, so 03h means AR3 plus 1, which
    // is sum. 800020h lies one word past table and prints as a plain address.
    expect_texts(
        {
            {0x08200010, "LDI    @table,R0"},
            {0x08200012, "LDI    @table+2,R0"},
            {0x08200020, "LDI    @0800020H,R0"},
            {0x08400301, "LDI    @sum,R0"},
            {0x08400B02, "LDI    @count,R0"},
            {0x08400302, "LDI    *+AR3(2),R0"},
            {0x08400201, "LDI    *+AR2(1),R0"},
            {0x21400003, "ADDI3  @sum,R0,R0"},
            {0x62001000, "CALL   scale"},
            {0x60001008, "BR     scale.retry"},
            {0x6000100C, "BR     scale+12 (000100cH)"},
            {0x60000040, "BR     boot"},
        },
        SmallProgram());
}

TEST(Disassembler, ALabelMovesTheMnemonicAndOnlyTheWidthCutsTheLine)
{
    SmallProgram program;
    EXPECT_EQ(dasm_format_insn(0x78800000, WordAddress(0x1000), program), "scale:    RETS   ");
    EXPECT_EQ(dasm_format_insn(0x78800000, WordAddress(0x1001), program), "          RETS   ");
    // The label takes twelve columns, more than its field, so the mnemonic follows the colon
    // directly.
    EXPECT_EQ(dasm_format_insn(0x78800000, WordAddress(0x1008), program), "scale.retry:RETS   ");
    EXPECT_EQ(dasm_format_insn(0x78800000, WordAddress(0x1000), program, 12), "scale:    RE");

    // A name this long must come out whole when no width is given. With a width of 40 the cut
    // falls inside the label.
    program.function_name = std::string(3000, 'x');
    EXPECT_EQ(dasm_format_insn(0x62001000, WordAddress(0x1000), program),
              program.function_name + ":CALL   " + program.function_name);
    EXPECT_EQ(dasm_format_insn(0x62001000, WordAddress(0x1000), program, 40), std::string(40, 'x'));
}

} // namespace
} // namespace kaldran::debugger
