/*
 * Assembles debug directives and reads the COFF result back with the debugger's own reader, so
 * that writer and reader have to agree. object_of() makes the object, and symbol_table() turns its
 * symbols into text rows that a test compares as a whole. The code is placed at 40h, which is why
 * addresses in the rows start at 64.
 */
#include "debugger/program/coff/coff_reader.h"
#include "platform/format.h"
#include "tests/support/dsp/test_program.h"

#include <gmock/gmock.h>

namespace kaldran::debugger {
namespace {

using testing::ElementsAreArray;

CoffObject object_of(std::string_view source)
{
    // symbol_table() relies on the symbol count in the headers, so these are read here.
    CoffObject object{test::assemble(source, WordAddress(0x40)).coff()};
    EXPECT_EQ(coff_read_headers(object, {}), CoffError::None);
    return object;
}

// "index name class type value section", then the fields of the auxiliary entry that are not 0.
std::vector<std::string> symbol_table(const CoffObject& object)
{
    std::vector<std::string> rows;
    // An auxiliary entry takes up an index of its own, so the step comes from the reader: a symbol
    // at 0 that has one is followed by the symbol at 2.
    for (std::uint32_t index = 0; index < object.header.symbol_count;) {
        const auto [symbol, aux, next] = coff_read_symbol(object, index).value();
        std::string row = pc_format("%d %s %d %xh %ld %d", index, symbol.name, symbol.storage, symbol.type,
                                    symbol.value, symbol.section);
        const std::pair<std::string_view, std::uint32_t> fields[] = {
            {"tag", aux.tag_index},     {"size", aux.size},        {"dim", aux.dimensions[0]},
            {"dim", aux.dimensions[1]}, {"next", aux.next},        {"line", aux.line},
            {"lines", aux.line_count},  {"frame", aux.frame_size}, {"saves", aux.save_mask},
        };
        for (const auto& [name, value] : fields)
            if (value != 0)
                row += pc_format(" %s=%ld", name, value);
        rows.push_back(row);
        index = next;
    }
    return rows;
}

// Sizes and member offsets are in bits. low and high share the first word as bits 0 to 29 and 30
// to 31, spill opens the next at 32, and the pointer needs a fresh one at 64, so node takes 96.
// Pair is 2 * 96 = 192 and grid 3 * 192 = 576, the 18 words of .space.
TEST(DebugInfo, DeclarationsBecomeTypeWordsSizesAndOffsets)
{
    const CoffObject object = object_of(R"(
        .file     "types.c"
        .struct   node
        .member   unsigned low : 30
        .member   int high : 2
        .member   unsigned spill : 1
        .member   struct node *next
        .endtype
        .union    .fake
        .member   struct node one
        .member   float two
        .endtype
        .enum     colour
        .constant RED, -1
        .endtype
        .typedef  struct node Pair[2]
        .extern   Pair grid[3]
        .static   unsigned char *(*handlers[4])(), 9000h
        .bss
_grid:  .space    18
LIMIT   .set      41h
        .global   _grid, LIMIT)");
    // A type word has the basic type in its low four bits, then two bits per step from the outside
    // in: 1 pointer, 2 function, 3 array. 67ch is Ch, unsigned char, with 3, 1, 2, 1: an array of
    // pointers to functions that return a pointer.
    EXPECT_THAT(symbol_table(object), ElementsAreArray({
                                          "0 types.c 103 0h 0 -2",
                                          "2 _node 10 8h 0 -2 size=96 next=14",
                                          "4 _low 18 eh 0 -1 size=30",
                                          "6 _high 18 4h 30 -1 size=2",
                                          "8 _spill 18 eh 32 -1 size=1",
                                          "10 _next 8 18h 64 -1 tag=2 size=32",
                                          "12 .eos 102 0h 96 -1 tag=2 size=96",
                                          "14 .fake 12 9h 0 -2 size=96 next=22",
                                          "16 _one 11 8h 0 -1 tag=2 size=96",
                                          "18 _two 11 6h 0 -1 size=32",
                                          "20 .eos 102 0h 96 -1 tag=14 size=96",
                                          "22 _colour 15 ah 0 -2 size=32 next=28",
                                          "24 _RED 16 1h -1 -1 size=32",
                                          "26 .eos 102 0h 32 -1 tag=22 size=32",
                                          "28 _Pair 13 38h 0 -1 tag=2 size=192 dim=2",
                                          "30 _grid 2 f8h 64 1 tag=2 size=576 dim=3 dim=2",
                                          "32 _handlers 3 67ch 36864 -1 size=128 dim=4",
                                          "34 LIMIT 2 0h 65 -1",
                                      }));
}

// Four instructions at 64 to 67 make size=4. The saves, 4112 or 1010h, are bit 4 for R4 and bit 12
// for AR4, the numbers that _k and _m have as values. The next of a function or block leads past
// its .ef or .eb.
TEST(DebugInfo, AFunctionHasItsFrameBlocksAndLines)
{
    const CoffObject object = object_of(R"(
        .func     static float f(), 10
        .frame    1, R4, AR4
        .arg      int n, -2
        .regarg   int m, AR4
        NOP
        .line     12
        NOP
        .block    13
        .auto     int i, 1
        .register int k, R4
        .label    again
        .line     14
        NOP
        .endblock 15
        RETS
        .endfunc  16)");
    EXPECT_THAT(symbol_table(object), ElementsAreArray({
                                          "0 _f 3 26h 64 1 size=4 next=20",
                                          "2 .bf 101 0h 64 1 next=20 line=10 lines=2 frame=1 saves=4112",
                                          "4 _n 9 4h -2 -1 size=32",
                                          "6 _m 17 4h 12 -1 size=32",
                                          "8 .bb 100 0h 66 1 next=18 line=13",
                                          "10 _i 1 4h 1 -1 size=32",
                                          "12 _k 4 4h 4 -1 size=32",
                                          "14 _again 6 4h 66 1",
                                          "16 .eb 100 0h 67 1 line=15",
                                          "18 .ef 101 0h 68 1 line=16",
                                      }));

    const auto lines = coff_read_lines(object, coff_read_symbol(object, 0).value().aux.line_offset, 3).value();
    std::string table;
    for (const LineEntry& entry : lines)
        table += pc_format("%ld:%d ", entry.address, entry.line);
    EXPECT_EQ(table, "0:0 65:3 66:5 ");
}

} // namespace
} // namespace kaldran::debugger
