/*
 * Feeds short sources to the assembler and compares words, symbol addresses and error texts with
 * fixed values. test::assemble() serves where the program is the result, assemble() itself where
 * the errors are. The last two tests look at what the build and the command-line tool leave
 * behind.
 */
#include "dsp/table_image.h"
#include "tests/support/dsp/test_program.h"
#include "tests/support/process.h"

#include <gmock/gmock.h>

namespace kaldran::tools {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The code starts at 100h and takes ten words, so data is 10Ah and @data+1 ends in 010B. BZD sits
// at 107h and counts from three words further on: 100h - 10Ah is -10, or FFF6. The quoted
// semicolon is the number 3Bh and starts no comment.
TEST(Assembler, WorksOutTheOperandsOfInstructions)
{
    const auto program = test::assemble(R"(
        start:  LDI     COUNT-1,RC      ; defined further down
                STI     R0,@data+1
                ldi     *+ar3(-COUNT),r0
                LDF     *AR0++(IR0)B,R1
                LDF     -1.5,R0
                LDF     COUNT,R0
                CMPI    ';',R0
                BZD     start
                LDF     *AR0,R1
             || STF     R2,*AR1
                BR      $
        data:
        COUNT   .set    3)",
                                        WordAddress(0x100));
    EXPECT_THAT(program.words, ElementsAre(0x087B0002, 0x1520010B, 0x08400B03, 0x0741C800, 0x07600C00, 0x07601400,
                                           0x04E0003B, 0x6A25FFF6, 0xD842C1C0, 0x60000109));
}

// + binds tighter than <<, so 1<<4+1 is 32, and 6&3|8^1 is 2|9, or 11. Results have 32 bits:
// -1>>28 shifts in zeros and gives 15, 1<<32 gives 0, and 80000000h/-1 stays 80000000h.
TEST(Assembler, ExpressionsAreThoseOfC)
{
    const auto program = test::assemble(R"(
        .word 1+2*3, (1+2)*3, 10-3-2, -7/2, 7%4, 1<<4+1, -1>>28, 1<<32, 6&3|8^1, ~0, 2<3==1, 2>=3, 80000000h/-1
        .word 0x1F, 0FFh, 101b, '\n')");
    EXPECT_THAT(program.words, ElementsAre(7, 9, 5, -3, 3, 32, 15, 0, 11, -1, 1, 0, 0x80000000, 31, 255, 5, 10));
}

// Three floats and two characters fill words 0 to 4, .align pads up to 8, and .org pads 9 and 10.
// Under .if 0, neither the undefined name nor the inner .if 1 may have an effect.
TEST(Assembler, LaysDownData)
{
    const auto program = test::assemble(R"(
        .float  10, -1.0, 5e-1
        .string "a;"
        .align  4
        .packed "abcd"
        .org    11
        .if     0
        .word   undefined
        .if     1
        .else
        .word   1
        .endif
        .else
        .word   2
        .endif
        .space  1)");
    EXPECT_THAT(program.words,
                ElementsAre(0x03200000, 0xFF800000, 0xFF000000, 'a', ';', 0, 0, 0, 0x64636261, 0, 0, 2, 0));
}

// size is 2, though it is defined on the last line and used by .space far above. With .text at 40h
// and 41h, buffer lands on 42h and table on 44h. A .cinit record is a count, an address and the
// data, and a 0 ends the table.
TEST(Assembler, SectionsFollowEachOtherUnlessTheyHaveAnAddress)
{
    const auto program = test::assemble(R"(
                .text   40h
                NOP
                .cinit  buffer
                .word   7, 8
                .bss
        buffer: .space  size
                .data
        table:  .word   1
                .sect   "chip", text, 809800h
        fast:   RETS
                .text
        main:   NOP
                .cinit  table
                .word   9
                .entry  main
        size    .set    fast-809800h+2)");
    EXPECT_EQ(program.assembled.entry.value, 0x41U);
    EXPECT_EQ(program["buffer"].value, 0x42U);
    EXPECT_EQ(program["table"].value, 0x44U);
    EXPECT_THAT(program.assembled.coff.sections[1].words, ElementsAre(2, 0x42, 7, 8, 1, 0x44, 9, 0));
    EXPECT_EQ(program.assembled.coff.sections[4].header.flags, debugger::kCoffSectionText);
}

TEST(Assembler, SaysWhereAndWhatIsWrong)
{
    // Problems found after the last line are reported at that line, as with the overlap. 0FFFFFFh
    // is the last word of memory, so the second NOP there is one too many.
    const std::pair<std::string, std::string_view> cases[] = {
        {"NOP\n\nBR nowhere", "x:3: nowhere is not defined"},
        {"LDI 70000,R0", "x:1: LDI 70000,R0: EXPRESSION OUT OF BOUNDS"},
        {"a: NOP\na: NOP", "x:2: a is defined twice"},
        {"R0: NOP", "x:1: R0 is a register"},
        {".word 1 2", "x:1: unexpected \"2\""},
        {".word 1/0", "x:1: division by zero"},
        {".word 100000000h", "x:1: 100000000h is not a 32-bit number"},
        {".float one", "x:1: a float expected"},
        {".string \"open", "x:1: \" expected"},
        {".byte 1", "x:1: .byte is not a directive"},
        {".bss\n.word 1", "x:2: this section holds no data"},
        {".space -1", "x:1: the section does not fit into memory"},
        {".text 0FFFFFFh\nNOP\nNOP", "x:3: .text does not fit into memory"},
        {".bss 0FFFFF0h\n.space 17", "x:2: .bss does not fit into memory"},
        {"NOP\n.org 0", "x:2: .org cannot go backwards"},
        {".word 1,2\n.data 1\n.word 3", "x:3: sections .text and .data overlap"},
        {".cinit 5", "x:1: a .cinit record without data would end the table"},
        {".if 1", "x:1: an .if has no .endif"},
        {"a .set a+1", "x:1: the symbols do not settle; is one defined by itself?"},
        {".line 3", "x:1: no function is open"},
        {".func int f(), 1", "x:1: a function or a type is still open"},
        {".extern struct none x, 0", "x:1: none is not a known type"},
    };
    for (const auto& [source, error] : cases) {
        const SourceText sources[] = {{"x", source}};
        EXPECT_THAT(assemble(sources).errors, ElementsAre(error)) << source;
    }
}

TEST(Assembler, TheBuildMakesAnImageThatAProgramCanInclude)
{
    using namespace dsp::table_image;
    // The first word, at 40h, branches to itself. table is 43h, which makes it the fourth word,
    // and that holds FIRST.
    EXPECT_THAT(kWords, ElementsAre(0x60000040, 0, 0, 11, -1));
    EXPECT_EQ(std::tuple(kOrigin.value, kEntry.value, table, FIRST), std::tuple(0x40U, 0x40U, 0x43U, 11U));
}

TEST(Assembler, AFailedRunWritesNoFile)
{
    const test::Workbench bench;
    // The file includes itself, so just the nesting limit can end the reading.
    bench.write("loop.asm", ".include \"loop.asm\"\n");
    const auto result = bench.run({test::build_path("tools/dspasm"), "--output=loop.out", "loop.asm"});
    EXPECT_EQ(result.status, 1);
    EXPECT_THAT(result.err, HasSubstr("loop.asm:1: includes are nested too deeply"));
    EXPECT_FALSE(bench.has("loop.out"));
}

} // namespace
} // namespace kaldran::tools
