// Values in their formats, and types as declarations.
#include "tests/end_to_end/debugger/expressions/expression_bench.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

// A letter after the comma overrides the type's default for one command. With x, ratio shows its
// stored word and not 1.5 converted to an integer. Characters outside the printable range come out
// as numbers, and (enum color)2 does too because no enumerator has the value 2. A letter that does
// not suit the type gives a message, then the value in its default format.
TEST(Printing, FormatLetters)
{
    expect_replies({
        {"? i,x", "0x00000005"},
        {"? i,o", "000000000005"},
        {"? u,d", "-1"},
        {"? -1,u", "4294967295"},
        {"? 65,c", "'A'"},
        {"? letter", "'A'"},
        {"? (char)7", "7"},
        {"? (char)321", "321"},
        {"? (char)-1", "-1"},
        {"? (unsigned char)-1,c", "4294967295"},
        {"? 321,c", "321"},
        {"? box.layer,x", "0x07"},
        {"? ratio,f", "1.5000000"},
        {"? ratio,x", "0x00400000"},
        {"? text,s", "\"Hello\""},
        {"? (char *)0x100,s", "\"..A\""},
        {"? (char *)0x2000,s", "<Bad Address>"},
        {"? hue", "BLUE"},
        {"? (enum color)2", "2"},
        {"? ratio,d", "Invalid format for data type 1.5000000e+00"},
        {"? i,q", "Unrecognized format: q"},
    });
}

// The order of rows matters, because setf lasts for the session. Setting int leaves unsigned int
// in decimal, and the refused setf float,d leaves the earlier f in force, so ratio still prints
// 1.5000000. A star resets one type, or all of them when it stands alone.
TEST(Printing, SetfChangesTheFormatOfAType)
{
    expect_replies({
        {"setf int,x", ""},
        {"? i", "0x00000005"},
        {"? u", "4294967295"},
        {"setf PTR,d", ""},
        {"? anything", "256"},
        {"setf ptr,x", ""},
        {"? anything", "0x00000100"},
        {"setf float,f", ""},
        {"setf float,d", "Invalid format for data type"},
        {"? ratio", "1.5000000"},
        {"setf quad,x", "Unrecognized data type: quad"},
        {"setf", "Type Format Defaults\n" + std::string(24, '\xC4') +
                     "\nchar  : ASCII\nuchar : Unsigned decimal\nint   : Hexadecimal\nuint  : Unsigned decimal\n"
                     "short : Decimal\nushort: Unsigned decimal\nlong  : Decimal\nulong : Unsigned decimal\n"
                     "float : Integral floating point\ndouble: Exponential floating point\nptr   : Hexadecimal"},
        {"setf float,*", ""},
        {"? ratio", "1.5000000e+00"},
        {"setf *", ""},
        {"? i", "5"},
    });
}

TEST(Printing, AggregatesListTheirScalars)
{
    // Both members of the union size read the same word: the integer 9 seen as a float is 1 +
    // 9/2^23, about 1.0000011. In the last row x lies at 0x1fff, the final mapped address, and y
    // at 0x2000 outside it, so the error takes the place of that one value and the listing keeps
    // x.
    expect_replies({
        {"? box", "box.corners[0].x  1\nbox.corners[0].y  2\nbox.corners[1].x  3\nbox.corners[1].y  4\n"
                  "box.fill  GREEN\nbox.depth  -1\nbox.layer  7\nbox.size.i  9\nbox.size.f  1.0000011e+00\n"
                  "box.next  0x00000126"},
        {"? grid[1]", "ARRAY grid\n\ngrid[0]  10\ngrid[1]  11\ngrid[2]  12\ngrid[3]  13"},
        {"? pointers,d", "ARRAY pointers\n\npointers[0]  256\npointers[1]  272"},
        {"? *(struct point *)0x1fff", ".x  0\n.y  Evaluation error"},
    });
}

// Every index or star strips one level from the declaration but keeps the symbol's name, so
// grid[1] is int grid[4]. The go deep passed as the second argument runs before the table, because
// a register local such as own can be named only while its function is active.
TEST(Printing, Declarations)
{
    expect_replies(
        {
            {"whatis grid", "int grid[3][4];"},
            {"whatis grid[1]", "int grid[4];"},
            {"whatis grid[1][2]", "int grid;"},
            {"whatis *row", "int row[4];"},
            {"whatis *pointers[1]", "int pointers;"},
            {"whatis box.corners[1]", "struct point corners;"},
            {"whatis *box.next", "struct shape next;"},
            {"whatis pointers", "int *pointers[2];"},
            {"whatis row", "int (*row)[4];"},
            {"whatis handler", "int (*handler)();"},
            {"whatis hidden", "static int hidden;"},
            {"whatis own", "register int own;"},
            {"whatis box.layer", "unsigned int layer : 3;"},
            {"whatis inner", "void inner();"},
            {"whatis greeting", "void greeting;"},
            {"? Point", "typedef struct point Point;"},
            {"? Word", "typedef unsigned long Word;"},
            {"whatis color", "enum color {\n    RED = 0,\n    GREEN = 1,\n    BLUE = 5\n};"},
            {"? shape", "STRUCTURE DEFINITION shape\n"
                        "struct shape {\n"
                        "    struct point corners[2];\n"
                        "    enum color fill;\n"
                        "    int depth : 3;\n"
                        "    unsigned int layer : 3;\n"
                        "    union  {\n"
                        "        int i;\n"
                        "        float f;\n"
                        "    } size;\n"
                        "    struct shape *next;\n"
                        "};"},
        },
        {"go deep"});
}

TEST(Printing, ATypeThatContainsItselfIsAnError)
{
    // Each command gets a session of its own, since reply() is used here for the outcome of the
    // last command alone.
    for (const std::string command : {"? knot", "? tangle", "whatis tangle"}) {
        std::vector<std::string> lines = load_variables();
        lines.push_back(command);
        // Only the end is compared, so output printed before the depth limit was reached does not
        // matter.
        EXPECT_THAT(DebuggerBench().reply(lines), testing::EndsWith("Type is nested too deeply")) << command;
    }
}

} // namespace
} // namespace kaldran::test
