// What the parser accepts and refuses, and how trees print back.
#include "tests/end_to_end/debugger/expressions/expression_bench.h"

namespace kaldran::test {
namespace {

// Each row compares the complete reply, so a refused expression must print its message and no
// value. Where two things are wrong, the row fixes which is reported: nothing + nowhere names the
// left operand only.
TEST(Parsing, EachErrorHasItsMessage)
{
    expect_replies({
        {"? +1", "Syntax error"},
        {"? 1 +", "Syntax error"},
        {"? 1 ? 2", "Syntax error"},
        {"? five[1", "']' expected"},
        {"? (1", "')' expected"},
        {"? main(1, 2", "')' expected"},
        {"? nothing + nowhere", "Name \"nothing\" not found"},
        {"? 1e39", "Bad float constant"},
        {"? 1 = 2", "Illegal left hand side of expression"},
        {"? five++", "Illegal left hand side of expression"},
        {"? &R0", "Illegal operand of &"},
        {"? &main", "Illegal operand of &"},
        {"? &(i + 1)", "Illegal operand of &"},
        {"? i(1)", "Function required"},
        {"? ip * 2", "Pointer not allowed"},
        {"? pp.x", "Pointer not allowed"},
        {"? 1 % ratio", "Float not allowed"},
        {"? origin + 1", "Structure not allowed"},
        {"? box.size + 1", "Structure not allowed"},
        {"? origin->x", "Structure not allowed"},
        {"? origin = 1", "Illegal use of structures"},
        {"? 1 - ip", "Illegal pointer subtraction"},
        {"? ip + ip", "Illegal pointer math"},
        {"? variables + 1", "Illegal use of void expression"},
        {"? origin.(x)", "Structure member name required"},
        {"? i.x", "Illegal structure reference"},
        {"? origin.z", "Structure member not found"},
        {"? {variables}1", "Module needs file/symbol name"},
        {"? {nothing}i", "Invalid or unknown module name"},
    });
}

// A char cast does not narrow to 8 bits: (unsigned char)-1 keeps all 32 and prints 4294967295.
// Since i is a variable and not a type, (i) - 1 is a subtraction, 5 - 1 = 4, not a cast of -1. An
// unknown page name is reported, but the read still goes ahead and gives 5.
TEST(Parsing, Casts)
{
    expect_replies({
        {"? (unsigned)-1", "4294967295"},
        {"? (unsigned char)-1", "4294967295"},
        {"? (Word)-1", "4294967295"},
        {"? (char)66", "'B'"},
        {"? (float)-1", "-1.0000000e+00"},
        {"? (double)u", "4.2949673e+09"},
        {"? (enum color)1", "GREEN"},
        {"? *(color *)&hue", "BLUE"},
        {"? ((struct point)0x100)->x", "5"},
        {"? *(long * PROG)0x100", "5"},
        {"? *(long * ELSEWHERE)0x100", "Invalid page id - ignored 5"},
        {"? (i) - 1", "4"},
        {"? (int **)0", "Illegal cast"},
        {"? (unsigned float)0", "Illegal cast"},
        {"? (enum point)0", "Illegal cast"},
        {"? (struct nothing *)0", "Illegal cast"},
        {"? (struct point *)1.5", "Illegal cast"},
        {"? (Row)0", "Complex TYPEDEF casts not support"},
    });
}

// Parentheses come back only where the text would otherwise read differently. i - (1 - 2) keeps
// them while i - 1 - 2 has none, and i - -1 gains a pair because i--1 would start with a
// decrement. i---1 needs none, since C takes the longest token first and reads i-- - 1.
TEST(Parsing, TreesPrintBackAsC)
{
    const std::vector<Exchange> cases = {
        {"five[i + 1]", "five[i+1]"},
        {"grid[1][2]", "grid[1][2]"},
        {"(*pp).x", "pp->x"},
        {"box.next->fill", "box.next->fill"},
        {"-(i + 1)", "-(i+1)"},
        {"(int *)pp", "(int *)pp"},
        {"((int *)pp)[1]", "((int *)pp)[1]"},
        {"(*row)[1]", "(*row)[1]"},
        {"i - 1 - 2", "i-1-2"},
        {"i - (1 - 2)", "i-(1-2)"},
        {"i * (1 + 2)", "i*(1+2)"},
        {"(i ? 1 : 2) ? 3 : i ? 4 : 5", "(i?1:2)?3:i?4:5"},
        {"(*ip)++", "(*ip)++"},
        {"ip - ip", "ip-ip"},
        {"i = r0 = 1", "i=R0=1"},
        {"1.5", "    1.50000000"},
        {"i - -1", "i-(-1)"},
        {"-(-i)", "-(-i)"},
        {"-(--i)", "-(--i)"},
        {"i + ++i", "i+(++i)"},
        {"i-- - 1", "i---1"},
        {"((struct point *)ip)->y", "((point *)ip)->y"},
        {"(enum color)i", "(color)i"},
    };
    std::vector<std::string> lines = load_variables();
    const std::size_t skipped = lines.size();
    for (const Exchange& one : cases)
        lines.push_back("expr " + one.command);
    const std::vector<std::string> replies = DebuggerBench().replies(lines);
    for (std::size_t index = 0; index < cases.size(); ++index) {
        // The table's replies start after those of the load commands. With too few replies, at()
        // throws instead of reading past the end.
        const std::string& listing = replies.at(skipped + index);
        // Only the last line holds the expression; the node listing stands above it. For a reply
        // of a single line rfind gives npos, and npos + 1 wraps to 0, so the whole reply is
        // compared.
        EXPECT_EQ(listing.substr(listing.rfind('\n') + 1), cases[index].reply);
    }
}

// Operators are listed before their operands. The index 1 sits under PMCONV beside 2, the size in
// words of a point with its members x and y, so the scaling of pointer arithmetic is visible in
// the tree.
TEST(Parsing, ExprListsTheNodes)
{
    expect_replies({{"expr pp[1].y", ". PERIOD 0x0004 32 [-1]\n"
                                     "   * UMULT 0x0008 64 [-1]\n"
                                     "    + PLUS 0x0018 64 [-1]\n"
                                     "      NAME 0x0018 32 [0]  pp tag:point\n"
                                     "  * PMCONV 0x000f 32 [0]\n"
                                     "      ICON 0x000f 32 [-1]   1\n"
                                     "      ICON 0x000f 32 [-1]   2\n"
                                     "      NAME 0x0004 32 [0]  y\n"
                                     "(pp[1]).y"}});
}

} // namespace
} // namespace kaldran::test
