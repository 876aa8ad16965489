/*
 * Checks the one-line assembler by giving pasm_assemble source lines and comparing the word or the
 * error text that comes back. Most lines are assembled at kHere with look_up as the symbol table,
 * so the expected branch words depend on both. Tables of good lines go through expect_words and
 * word_of, while refused lines are unpacked as PasmError. One test reads the words back through
 * the disassembler, one drives pasm_patch with a callback that collects its output, and the last
 * feeds in random lines.
 */
#include "debugger/views/assembler/patch_assembler.h"
#include "debugger/views/disassembler/disassembler.h"
#include "platform/text.h"

#include <random>

#include <gtest/gtest.h>

namespace kaldran::debugger {
namespace {

// Branch words below hold distances from this address, so moving it changes them: BNN main holds
// 1010h - 1001h = 0Fh.
constexpr WordAddress kHere(0x1000);

std::optional<WordAddress> look_up(std::string_view name)
{
    return name == "main" ? std::optional(WordAddress(0x1010)) : std::nullopt;
}

// Throws on a PasmError, so a refused line ends the whole test with the line and its message,
// while a wrong word in expect_words is only recorded and the remaining cases still run.
std::uint32_t word_of(std::string_view line)
{
    const auto result = pasm_assemble(line, kHere, look_up);
    if (const auto* error = std::get_if<PasmError>(&result))
        throw std::runtime_error(std::string(line) + ": " + std::string(error->text));
    return std::get<std::uint32_t>(result);
}

void expect_words(std::initializer_list<std::pair<std::string_view, std::uint32_t>> cases)
{
    for (const auto& [line, word] : cases)
        EXPECT_EQ(word_of(line), word) << line;
}

// A plain branch counts from the next word and a delayed one from three words on: at 1000h, BZ
// 1000h holds -1 (FFFFh) and BZD 1000h holds -3 (FFFDh). Left-out operands are filled in: NEGI AR1
// has register 9 as source and destination, and bare RPTS takes register 1Bh. ADDI with three
// operands gives the same word as ADDI3. LDP drops the low sixteen bits, so 809800h becomes 80h,
// and TRAP 3 is stored as 20h + 3.
TEST(PatchAssembler, EncodesEveryClass)
{
    expect_words({
        {"LDI 5,R0", 0x08600005},
        {"LDI *AR1++,R2", 0x08422101},
        {"LDIEQ @main,R1", 0x52A11010},
        {"LDI1 R1,R2", 0x08020001},
        {"LDM 3.0,R1", 0x09610400},
        {"STF R2,*-AR3(4)", 0x14420B04},
        {"BR 123456h", 0x60123456},
        {"BR @123456h", 0x60123456},
        {"BRD 123456h", 0x61123456},
        {"CALL main", 0x62001010},
        {"BZ 1000h", 0x6A05FFFF},
        {"BZD 1000h", 0x6A25FFFD},
        {"BNN main", 0x6A0A000F},
        {"B R1", 0x68000001},
        {"DBD AR5,main", 0x6F60000D},
        {"RPTB main", 0x64001010},
        {"RPTS", 0x139B001B},
        {"RPTS 9", 0x13FB0009},
        {"TRAP 3", 0x74000023},
        {"RETSNZ", 0x78860000},
        {"IDLE2", 0x06000001},
        {"ROL R1", 0x11E10001},
        {"ROR R1", 0x12E1FFFF},
        {"PUSHF R6", 0x0FA60000},
        {"LDP 809800h", 0x50700080},
        {"LDP @809800h,R1", 0x50610080},
        {"NOP", 0x0C800000},
        {"IACK *AR0", 0x1B40C000},
        {"SIGI", 0x16000000},
        {"NEGI AR1", 0x0C090009},
        {"FIX 2.0,AR0", 0x05681000},
        {"FLOAT 2,R1", 0x05E10002},
        {"ADDI3 R1,*AR0,R2", 0x2122C001},
        {"ADDI R1,*AR0,R2", 0x2122C001},
        {"ADDI3 *AR2++(0),*+AR0(IR1),R2", 0x216280C2},
        {"CMPI 1,R2", 0x04E20001},
        {"CMPI R1,*AR0", 0x23A0C001},
        {"LDEP ivtp,R1", 0x76010000},
        {"LDPE R2,TVTP", 0x76810002},
    });
}

// The suffix chooses the base, so 0ffh, 377Q and 11111111b are all 255. A 16-bit immediate takes
// signed and unsigned values alike, from -32768 to 65535. A short float has four exponent bits, a
// sign and eleven fraction bits: 3 is 1.5 times 2, so exponent 1 and fraction 400h give 1400h, and
// 0.25 has exponent -2 and no fraction, which gives E000h.
TEST(PatchAssembler, ReadsNumbersInEveryNotation)
{
    expect_words({
        {"  ldi\t0ffh , r0 ", 0x086000FF},
        {"LDI 377Q,R0", 0x086000FF},
        {"LDI 11111111b,R0", 0x086000FF},
        {"LDI -32768,R0", 0x08608000},
        {"LDI 65535,R0", 0x0860FFFF},
        {"LDI HI 1234h,R0", 0x08600012},
        {"LDI lo 1234h,R0", 0x08600034},
        {"ADDF -1.5,R0", 0x01E00C00},
        {"ADDF 25.e-2,R0", 0x01E0E000},
        {"ADDF 3,R0", 0x01E01400},
    });
}

// A load and a store may be swapped without changing the word. With two stores or two loads the
// fields depend on the numbers, and without numbers the first half written takes the fields of
// number 2: STI R1,*AR0||STI R2,*AR1 has AR0 in the low byte (C0h), but STI1 R1,*AR0 puts it in
// the byte above. A multiply with an add or subtract has one bit for each destination, R0 or R1
// for the product and R2 or R3 for the other half.
TEST(PatchAssembler, TakesParallelHalvesInEitherOrder)
{
    expect_words({
        {"LDF *AR0,R1 || STF R2,*AR1", 0xD842C1C0},
        {"STF R2,*AR1 || LDF *AR0,R1", 0xD842C1C0},
        {"STI R1,*AR0||STI R2,*AR1", 0xC242C1C0},
        {"STI1 R1,*AR0 || STI2 R2,*AR1", 0xC281C0C1},
        {"LDI2 *AR0,R1 || LDI1 *+AR1(0),R2", 0xC650C1C0},
        {"ADDI *AR0,R1 || STI R2,*AR1", 0xCE4AC1C0},
        {"ADDI3 R1,*AR0,R3 || STIK R2,*AR1", 0xCECAC1C0},
        {"MPYF3 *AR0,*AR1,R0 || ADDF3 R2,R3,R2", 0x801AC1C0},
        {"MPYF *AR0,R1 || SUBF *AR1,R2", 0x878AC0C1},
        {"SUBF *AR1,R2 || MPYF *AR0,R1", 0x878AC0C1},
    });
}

// These lines do assemble, but the disassembler reads their bits as another instruction or as
// plain .word data, so such a patch is not shown as it was typed.
TEST(PatchAssembler, InstructionsOfLaterProcessorsReadBackAsSomethingElse)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"LAJ 5", "CALL "},
        {"LAT 5", "TRAP "},
        {"RETID", "RETI "},
        {"RPTBD 5", "RPTB "},
        {"STIK R0,@5", "STI "},
        {"LDPK 5", ".word 01f700005H"},
        {"LDA 5,AR0", ".word 01ee80005H"},
        {"LDHI 5,R1", ".word 01fe10005H"},
        {"FRIEEE @5,R1", ".word 01c210005H"},
        {"TOIEEE R1,AR0", ".word 01b880001H"},
        {"RCPF R1", ".word 01d010001H"},
        {"RSQRF R1", ".word 01c810001H"},
        {"MPYSHI R1,R2", ".word 01d820001H"},
        {"MPYUHI R1,R2", ".word 01e020001H"},
        {"MPYSHI3 R1,R2,R3", ".word 028830201H"},
        {"MPYUHI3 R1,R2,R3", ".word 029030201H"},
        {"LDEP R1,R2", ".word 076020001H"},
        {"LDPE R1,R2", ".word 076820001H"},
    };
    // The expected mnemonics end in a blank so that RETI cannot match RETID. The full stop is
    // added before trimming to keep the blanks that follow a bare mnemonic.
    for (const auto& [line, text] : cases)
        EXPECT_TRUE(trimmed(dasm_format_insn(word_of(line), kHere) + ".").starts_with(text)) << line;
}

// Several limits are tried one step too far: 65536 and -32769 for an immediate, 256 for an
// indirect displacement, and 9001h for a branch, where 9001h - 1001h = 8000h is one more than a
// signed 16-bit field holds. A message that begins with WARNING refuses the line too and gives no
// word.
TEST(PatchAssembler, NamesTheFirstThingThatIsWrong)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"BR a234567890123456789012345678901234567890", "WARNING - SYMBOL TRUNCATED"},
        {"LDI 1,R0,R1", "WARNING - TRAILING OPERAND(S)"},
        {"RETS R0", "WARNING - TRAILING OPERAND(S)"},
        {"STI R0,*AR0+", "WARNING - TRAILING OPERAND(S)"},
        {"LDI main,R0", "WARNING - IMMEDIATE OPERAND NOT ABSOLUTE"},
        {"BR R0", "WARNING - REGISTER CONVERTED TO IMMEDIATE"},
        {"BZ -80000000h", "WARNING - VALUE TRUNCATED"},
        {"LDI *+AR0(main),R0", "ABSOLUTE VALUE REQUIRED"},
        {"LDI 1,R0 junk", "INVALID EXPRESSION"},
        {"LDI 1+2,R0", "INVALID EXPRESSION"},
        {"LDI -R1,R0", "INVALID EXPRESSION"},
        {"LDI ~1,R0", " A COMPONENT OF THE EXPRESSION IS INVALID"},
        {"LDI 1,Ar0", "AN IDENTIFIER IN THE EXPRESSION IS INVALID"},
        {"LDI 65536,R0", "EXPRESSION OUT OF BOUNDS"},
        {"LDI -32769,R0", "EXPRESSION OUT OF BOUNDS"},
        {"BR 1000000h", "EXPRESSION OUT OF BOUNDS"},
        {"TRAP 40", "EXPRESSION OUT OF BOUNDS"},
        {"ADDI3 300,R1,R2", "EXPRESSION OUT OF BOUNDS"},
        {"LDI @-1,R0", "POSITIVE VALUE REQUIRED"},
        {"LDI *AR0 R0", "COMMA MISSING"},
        {"IACK", "OPERAND MISSING"},
        {"FLOAT AR0", "OPERAND MISSING"},
        {"ADDI R0,*AR0", "REGISTER REQUIRED"},
        {"LDI *+AR0(1,R0", "CLOSE (\")\") MISSING"},
        {"LDI 12D,R0", "SYNTAX ERROR"},
        {"LDI 1A,R0", "SYNTAX ERROR"},
        {"LDF 1.5x,R0", "SYNTAX ERROR"},
        {"LDF main,R0", "INVALID FLOATING POINT CONSTANT"},
        {"LDF 1.0e99,R0", "INVALID FLOATING POINT CONSTANT"},
        {"LDI 1.5,R0", "FLOATING POINT NUMBER NOT VALID IN EXPRESSION"},
        {"STI R0,R1", "ADDRESS REQUIRED"},
        {"ADDI3 5,R1,R2", "INCOMPATABLE ADDRESSING MODES"},
        {"ADDI3 *+AR0(2),R1,R2", "INCOMPATABLE ADDRESSING MODES"},
        {"MPYF R1,R0 || ADDF R1,R2", "INCOMPATABLE ADDRESSING MODES"},
        {"MPYF3 *AR0,*AR1,R2 || ADDF3 R2,R3,R0", "R0 OR R1 MULTIPLY DESTINATION REQUIRED"},
        {"MPYF3 *AR0,*AR1,R0 || ADDF3 R2,R3,R0", "R2 OR R3 ADD/SUB DESTINATION REQUIRED"},
        {"LDI *AR0,R1 || STI AR2,*AR1", "EXTENDED REGISTER R0 - R7 REQUIRED"},
        {"LDI *+AR0(R1),R0", "INDEX REGISTER REQUIRED FOR DISPLACEMENT"},
        {"LDI *R0,R0", "AUXILIARY REGISTER REQUIRED FOR INDIRECT"},
        {"DB R0,main", "AUXILIARY REGISTER REQUIRED FOR INDIRECT"},
        {"LDI ivtp,R0", "EXPANSION REGISTER REQUIRED  "},
        {"LDA 1,R0", "ADDRESS REGISTER REQUIRED - SP,DP,IRX OR ARX"},
        {"NOP R0", "INDIRECT ADDRESS REQUIRED"},
        {"LDI *+AR0(256),R0", "INDIRECT DISPLACEMENT OUT OF BOUNDS"},
        {"ADDI3 *-AR0(2),R1,R2", "INDIRECT DISPLACEMENT OUT OF BOUNDS"},
        {"BZ 9001h", "INVALID BRANCH DISPLACEMENT"},
        {"LDI *AR0++(IR1)B,R0", "INVALID BIT-REVERSED MODIFICATION"},
        {"LDI *+AR0(2),R1 || STI R2,*AR1", "INDIRECT DISPLACEMENT MUST BE 0 OR 1"},
        {"MPYF 2,R0 || ADDF R1,R2", "OPERAND MUST BE REGISTER OR INDIRECT"},
        {"ADDF AR0,R0", "INVALID OPERAND COMBINATION - CHECK VERSION"},
        {"LDI iie,R0", "INVALID OPERAND COMBINATION - CHECK VERSION"},
        {"", "INVALID OPCODE"},
        {"NOP || MOVE", "INVALID OPCODE"},
        {"main: NOP", "ILLEGAL LABEL"},
        {"LDI 102B,R0", "INVALID BINARY CONSTANT"},
        {"LDI 19Q,R0", "INVALID OCTAL CONSTANT"},
        {"LDI 1A2,R0", "INVALID DECIMAL CONSTANT"},
        {"NOP || NOP", "INVALID PARALLEL INSTRUCTION COMBINATION"},
        {"TOIEEE *AR0,R1 || STF R2,*AR1", "INVALID PARALLEL INSTRUCTION COMBINATION"},
        {"|| STI R0,*AR0", "MISSING FIRST HALF OF PARALLEL INSTRUCTION"},
        {"STI R0,*AR0 || STI R1,*AR1 || NOP", "MISSING FIRST HALF OF PARALLEL INSTRUCTION"},
        {"LDI *++AR0%,R0", "INVALID CIRCULAR MODIFICATION"},
    };
    for (const auto& [line, message] : cases) {
        const auto result = pasm_assemble(line, kHere, look_up);
        // This has to stop the test, because std::get below would throw if a word had come back.
        ASSERT_TRUE(std::holds_alternative<PasmError>(result)) << line;
        // The texts must agree to the letter, leading and trailing blanks included.
        EXPECT_EQ(std::get<PasmError>(result).text, message) << line;
    }
}

TEST(PatchAssembler, ShowsTheLineWithACaretUnderThePlace)
{
    std::string shown;
    // Both calls below write into the same string, so the one comparison at the end also proves
    // that the accepted NOP printed nothing.
    const auto show = [&shown](std::string_view text) { shown += text; };

    EXPECT_EQ(pasm_patch("NOP", kHere, {}, show), 0x0C800000U);
    EXPECT_EQ(pasm_patch("LDI *AR0++%,R0,R1", kHere, {}, show), std::nullopt);
    EXPECT_EQ(shown, "\rLDI *AR0++%,R0,R1"
                     "\r               ^"
                     "\rError : WARNING - TRAILING OPERAND(S)");
}

TEST(PatchAssembler, AnyJumbleGivesAWordOrAnErrorInsideTheLine)
{
    const std::string_view mnemonics[] = {"LDI ", "MPYF3 ", "ADDF ", "DBZD ", "STI ", "FIX ", "BR ", "SUBI3 "};
    // The repeated comma makes lines with several operands more frequent. 4294967295 is the
    // largest 32-bit number, and \xFF is a negative char where char is signed.
    const std::string_view pieces[] = {",", ",",  ",",   "*", "@",   "++", "-",          "(",       ")",    "%",
                                       "B", "R0", "AR7", " ", "IR0", "HI", "4294967295", "1.5e-99", "\xFF", "||ADDF "};
    // The fixed seed gives the same lines on every run, so a failure can be repeated.
    std::mt19937 random(1);
    for (int round = 0; round < 50000; ++round) {
        std::string line(mnemonics[random() % std::size(mnemonics)]);
        for (auto count = random() % 10; count > 0; --count)
            line += pieces[random() % std::size(pieces)];
        const auto result = pasm_assemble(line, kHere);
        const auto* error = std::get_if<PasmError>(&result);
        // The column may equal the length of the line, since an error can lie just behind the last
        // character.
        ASSERT_TRUE(!error || error->column <= line.size()) << line;
    }
}

} // namespace
} // namespace kaldran::debugger
