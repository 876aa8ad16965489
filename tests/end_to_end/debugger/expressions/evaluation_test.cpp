// What expressions evaluate to, and what they store.
#include "tests/end_to_end/debugger/expressions/expression_bench.h"

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

// The host's int is as wide as the DSP's, and the type of the result decides whether it prints with a sign.
Exchange as_the_host_has_it(const std::string& expression, auto value)
{
    // The unary plus promotes a bool to int, so that 3 < 2 < 1 becomes "1". Then std::to_string
    // chooses by type: 0u - 1 gives "4294967295", while -1 as an int would give "-1".
    return {"? " + expression, std::to_string(+value)};
}

// These expressions are meant to lean on the precedences and to mix signs.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wconstant-logical-operand"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wparentheses"
#pragma GCC diagnostic ignored "-Wsign-compare"
TEST(Evaluation, IntegersAreTheHostCompilers)
{
    // NOLINTBEGIN
    expect_replies({
        as_the_host_has_it("1 + 2 * 3 - 4 / 2", 1 + 2 * 3 - 4 / 2),
        as_the_host_has_it("10 - 3 - 2", 10 - 3 - 2),
        as_the_host_has_it("100 / 10 / 5", 100 / 10 / 5),
        as_the_host_has_it("-7 / 2", -7 / 2),
        as_the_host_has_it("-7 % 2", -7 % 2),
        as_the_host_has_it("7 % -2", 7 % -2),
        as_the_host_has_it("-8 >> 1", -8 >> 1),
        as_the_host_has_it("1 << 4 + 1", 1 << 4 + 1),
        as_the_host_has_it("3 < 2 < 1", 3 < 2 < 1),
        as_the_host_has_it("1 == 2 != 1", 1 == 2 != 1),
        as_the_host_has_it("6 & 3 ^ 5 | 8", 6 & 3 ^ 5 | 8),
        as_the_host_has_it("1 | 2 == 2", 1 | 2 == 2),
        as_the_host_has_it("0 || 3 && 0", 0 || 3 && 0),
        as_the_host_has_it("2 && 3", 2 && 3),
        as_the_host_has_it("!5 + ~5 - -5", !5 + ~5 - -5),
        as_the_host_has_it("010 + 0x10 + 'a'", 010 + 0x10 + 'a'),
        as_the_host_has_it("1 ? 2 : 0 ? 3 : 4", 1   ? 2
                                                : 0 ? 3
                                                    : 4),
        as_the_host_has_it("0 ? 1 : 0 ? 2 : 3", 0   ? 1
                                                : 0 ? 2
                                                    : 3),
        as_the_host_has_it("1 ? 0 ? 5 : 6 : 7", 1 ? 0 ? 5 : 6 : 7),
        as_the_host_has_it("0xFFFFFFFF < 1", 0xFFFFFFFF < 1),
        as_the_host_has_it("-1 < 1u", -1 < 1u),
        as_the_host_has_it("-1 > 1", -1 > 1),
        as_the_host_has_it("0x80000000 >= 1", 0x80000000 >= 1),
        as_the_host_has_it("0xFFFFFFFF / 2", 0xFFFFFFFF / 2),
        as_the_host_has_it("0xFFFFFFFF % 10", 0xFFFFFFFF % 10),
        as_the_host_has_it("-1 % 10u", -1 % 10u),
        as_the_host_has_it("-2 / 2u", -2 / 2u),
        as_the_host_has_it("0x80000000 >> 31", 0x80000000 >> 31),
        as_the_host_has_it("-8 >> 1u", -8 >> 1u),
        as_the_host_has_it("0u - 1", 0u - 1),
        as_the_host_has_it("0x10000u * 0x10001u", 0x10000u * 0x10001u),
        as_the_host_has_it("-1 & 0xFFFFFFFF", -1 & 0xFFFFFFFF),
        as_the_host_has_it("(-1 | 1u) > 0", (-1 | 1u) > 0),
        as_the_host_has_it("(-1 ^ 0u) >> 28", (-1 ^ 0u) >> 28),
        as_the_host_has_it("(1 ? -1 : 1u) / 2", (1 ? -1 : 1u) / 2),
        as_the_host_has_it("(0u < 1) - 2", (0u < 1) - 2),
        as_the_host_has_it("(unsigned)-8 >> 1", (unsigned)-8 >> 1),
        as_the_host_has_it("(unsigned)(-8 >> 1)", (unsigned)(-8 >> 1)),
        as_the_host_has_it("(unsigned)(-8 / 2)", (unsigned)(-8 / 2)),
        as_the_host_has_it("(int)0xFFFFFFF8 / 2", (int)0xFFFFFFF8 / 2),
        as_the_host_has_it("(int)(0xFFFFFFF8 / 2)", (int)(0xFFFFFFF8 / 2)),
        as_the_host_has_it("(int)-2.5", (int)-2.5),
        as_the_host_has_it("(unsigned)(int)-2.5", (unsigned)(int)-2.5),
        as_the_host_has_it("(int)(7 / 2.0 * 2)", (int)(7 / 2.0 * 2)),
        as_the_host_has_it("(int)((1 ? 1.5 : 2) * 2)", (int)((1 ? 1.5 : 2) * 2)),
        as_the_host_has_it("1.5 > 1", 1.5 > 1),
        as_the_host_has_it("2 <= 1.5", 2 <= 1.5),
        as_the_host_has_it("!0.0 + !0.5", !0.0 + !0.5),
        as_the_host_has_it("0.0 || 0.0", 0.0 || 0.0),
        as_the_host_has_it("0.5 && 1.0", 0.5 && 1.0),
    });
    // NOLINTEND
}
#pragma GCC diagnostic pop

// The host keeps the same variables, with the values that variables.asm gives them, and changes them in the same order.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Woverflow"
TEST(Evaluation, CompoundAssignmentsAreTheHostCompilers)
{
    // The values carry over from line to line, so one wrong result would also show in those after
    // it. For example, i -= 12 leaves -7, and i /= 2u then divides 4294967289 as an unsigned
    // number and leaves 2147483644.
    int i = 5;
    unsigned u = 0xFFFFFFFF;
    struct {
        // Three bits hold -4 to 3 in depth and 0 to 7 in layer, so results outside these ranges
        // wrap when they are stored.
        int depth : 3;
        unsigned layer : 3;
    } box{-1, 7};
    std::vector<Exchange> exchanges;
    // The argument is evaluated on the host before the call, which changes the host's variable and
    // records the result in one go. The debugger sees the expressions only at the end, in the same
    // order.
    const auto host = [&exchanges](const std::string& expression, auto value) {
        exchanges.push_back(as_the_host_has_it(expression, value));
    };
    host("i -= 12", i -= 12);
    host("i /= 2u", i /= 2u);
    host("i", i);
    host("i = -7", i = -7);
    host("i >>= 1", i >>= 1);
    host("i %= 3u", i %= 3u);
    host("i = -9", i = -9);
    host("i /= u", i /= u);
    host("u >>= 4", u >>= 4);
    host("u += i - 1", u += i - 1);
    host("u *= -3", u *= -3);
    host("u %= 1000", u %= 1000);
    host("u -= 2000", u -= 2000);
    host("u / -1", u / -1);
    host("u < i", u < i);
    host("i ^= u", i ^= u);
    host("i |= 0x80000000", i |= 0x80000000);
    host("i >> 28", i >> 28);
    host("u--", u--);
    host("--u", --u);
    // The sum -1 + 5 = 4 does not fit and is stored as -4. In the same way 7 - 9 leaves 6 in
    // layer, which goes into depth as -2.
    host("box.depth += 5", box.depth += 5);
    host("box.depth * -1u", box.depth * -1u);
    host("box.layer -= 9", box.layer -= 9);
    host("box.layer << 30", box.layer << 30);
    // An unsigned field narrower than int is promoted to int, so 6 - 7 is -1 and the comparison is
    // true. Unsigned arithmetic would make it false.
    host("box.layer - 7 < 0", box.layer - 7 < 0);
    host("box.depth = box.layer", box.depth = box.layer);
    expect_replies(exchanges);
}
#pragma GCC diagnostic pop

// A char is 32 bits wide on the DSP, so these are worked out by hand.
TEST(Evaluation, NarrowTypesAndEnumerationsComputeAsInts)
{
    // Octal 0675 is 445 and keeps its value in a 32-bit char, where 8 bits would make it -67. An
    // unsigned char is as wide as an int, so it becomes unsigned and -1 prints as 4294967295. An
    // unsigned short of 16 bits would give 32764 for -8 >> 1 instead of 2147483644.
    expect_replies({
        {"? -(char)0675", "-445"},
        {"? ~letter", "-66"},
        {"? letter | 0", "65"},
        {"? (char)16 << 1", "32"},
        {"? (char)1 << 31", "-2147483648"},
        {"? (char)-8 >> 1", "-4"},
        {"? -(unsigned char)1", "4294967295"},
        {"? (unsigned short)-8 >> 1", "2147483644"},
        {"? hue & 1", "1"},
        {"? -hue", "-5"},
        {"? hue % 3", "2"},
        {"? hue ^ hue", "0"},
    });
}

TEST(Evaluation, WhatCLeavesUndefinedIsHarmless)
{
    // Overflow wraps to 32 bits. A shift by 32 empties the word, where taking the count modulo 32
    // would leave 1 unchanged, and a negative number shifted right by 40 keeps its sign; yet a
    // count of 257 acts as 1. The last two expressions check that deep nesting is evaluated and
    // not refused: 128 complements cancel out.
    expect_replies({
        {"? (-2147483647 - 1) / -1", "-2147483648"},
        {"? (-2147483647 - 1) % -1", "0"},
        {"? 2147483647 + 1", "-2147483648"},
        {"? 1 << 32", "0"},
        {"? -1 >> 40", "-1"},
        {"? 0xFFFFFFFF >> 32", "0"},
        {"? 1 << 257", "2"},
        {"? " + std::string(128, '~') + "7", "7"},
        {"? " + std::string(64, '(') + "7" + std::string(64, ')'), "7"},
    });
}

TEST(Evaluation, FailuresStoreNothing)
{
    // All the lines share one session, so the four queries at the end can show that i, ratio,
    // origin and text still have their starting values. Division by 0.0 is refused like division
    // by 0, although floating-point arithmetic on a host would commonly give an infinity.
    expect_replies({
        {"? 7 / 0", "Invalid argument"},
        {"? 7 % 0", "Invalid argument"},
        {"? i = 7 / 0", "Invalid argument"},
        {"? i /= 0", "Invalid argument"},
        {"? ratio /= 0.0", "Invalid argument"},
        {"? i = main()", "Can't execute calls yet\nInvalid argument"},
        {"? i = Word", "Invalid use of TYPEDEF name\nInvalid argument"},
        {"? Word = 1", "Invalid use of TYPEDEF name\nInvalid argument"},
        {"? origin = point", "Invalid argument"},
        {"? text = \"abc\"", "Invalid argument"},
        {"ba \"main\"", "Invalid argument"},
        {"? i = *(int *)0x2000", "Invalid Address"},
        {"? *(int *)0x2000 = 1", "Target Error"},
        {"? i", "5"},
        {"? ratio", "1.5000000e+00"},
        {"? origin.x", "1"},
        {"? *text", "'H'"},
    });
}

TEST(Evaluation, ArraysPointersAndMembers)
{
    // Pointers move by whole elements and addresses count words. A point takes two words, so
    // element 1 from 0x100 lies at 0x102, where the 65 is. ip points at five[1], which makes
    // ip[-1] 50 and, read as a Point, its y 52. pp points at path[1], so path - pp is -1. Plain i
    // is 5, but the prefix in 1.i selects a different one, with 4096.
    expect_replies({
        {"? grid[2][1]", "21"},
        {"? 1[five]", "51"},
        {"? ip[-1]", "50"},
        {"? *pointers[1]", "50"},
        {"? row[1][3]", "23"},
        {"? &grid[1]", "0x00000108"},
        {"? &path[2] - path", "2"},
        {"? (int)(path - pp)", "-1"},
        {"? (pp + 1)->y", "31"},
        {"? box.next->corners[1].y", "4"},
        {"? ((struct point *)0x100)[1].x", "65"},
        {"? ((Point *)ip)->y", "52"},
        {"? *(0 ? 0 : ip)", "51"},
        {"? (i ? path[1] : origin).x", "20"},
        {"? ip > five", "1"},
        {"? box.depth", "-1"},
        {"? box.layer", "7"},
        {"? ~box.layer", "-8"},
        {"? box.layer > -1", "1"},
        {"? (box.layer - 11) / 2", "-2"},
        {"? main", "0x00000043"},
        {"? *handler", "0x00000043"},
        {"? *0x100", "0x00000005"},
        {"? *(float *)0x103", "1.5000000e+00"},
        {"? 1.i", "4096"},
        {"? 0.five[1]", "51"},
        {"? variables.hidden", "77"},
        {"? {variables}i", "5"},
        {"? BLUE + $$q30$$", "6"},
    });
}

// Each line works on what the earlier ones stored: i goes 5, 6, 7, 9, 36, 18 and then -2, since
// -2.5 loses its fraction. The three lines with an i++ in the operand that is not needed must
// leave it alone, which the query after them confirms.
TEST(Evaluation, Assignments)
{
    // A layer of 10 keeps its low three bits, 2, and depth wraps from 4 to -4. The word that holds
    // both then reads 24 in octal: 2 for layer above 4, the bits of -4, for depth. At the end AR0
    // points at u, which still holds 9, and 9 + 0.75 * 4 is 12.
    expect_replies({
        {"? i++", "5"},
        {"? ++i", "7"},
        {"? i = u = 9", "9"},
        {"? i <<= 2", "36"},
        {"? i *= 0.5", "18"},
        {"? i = -2.5", "-2"},
        {"? ratio += 1", "2.5000000e+00"},
        {"? ratio--", "2.5000000e+00"},
        {"? ratio = u", "9.0000000e+00"},
        {"? (++pp)->x", "30"},
        {"? *(pp -= 2) = origin", "pp.x  1\npp.y  2"},
        {"? path[0].y + path[1].x", "22"},
        {"? box.layer = 10", "2"},
        {"? box.depth += 5", "-4"},
        {"? ((int *)&box)[5],o", "000000000024"},
        {"? 1 || i++", "1"},
        {"? 0 && i++", "0"},
        {"? 1 ? 3 : i++", "3"},
        {"? i", "-2"},
        {"? F0 = 0.75", "7.5000000e-01"},
        {"? ar0 = 0x101", "0x00000101"},
        {"? *AR0 + F0 * 4", "1.2000000e+01"},
    });
}

TEST(Evaluation, LocalsFollowTheCallStack)
{
    // Inside inner the local i hides the global one, and names of the callers need their function
    // in front. own lives in R4 and has no address, so &own fails while &i works. The 45 stored
    // from below must be found in kept after the return, where plain i is the global 5 again and
    // inner, no longer active, has no i to offer.
    expect_replies(
        {
            {"? i", "-3"},
            {"? own", "-3"},
            {"? n", "Name \"n\" not found"},
            {"? outer.n", "7"},
            {"? main.count", "7"},
            {"? main.nothing", "Name \"nothing\" not found"},
            {"? outer.gain", "2.5000000e-01"},
            {"? outer.kept", "44"},
            {"? outer.kept = 45", "45"},
            {"? R4", "-3"},
            {"? &own", "Invalid argument"},
            {"? *&i", "-3"},
            {"return", ""},
            {"? kept", "45"},
            {"? i", "5"},
            {"? inner.i", "Name \"i\" not found"},
        },
        {"go deep"});
}

TEST(Evaluation, ARegisterParameterIsInItsRegisterOnlyDuringThePrologue)
{
    // The two values tell apart the places that n is read from: 70 on entry and 7 once four
    // instructions have run. The asm command makes the step count instructions instead of source
    // lines.
    expect_replies({{"go outer", ""}, {"? n", "70"}, {"step 4", ""}, {"? n", "7"}}, {"asm"});
}

TEST(Evaluation, ATreeDoesNotOutliveItsSymbols)
{
    DebuggerBench bench;
    const std::vector<std::string> load = load_variables();
    // The body of the loop loads the symbols again, which leaves the parsed condition referring to
    // symbols that are gone. i is 5 after a load, so the condition by itself would keep the loop
    // going.
    const std::string log =
        bench.script(load[0] + "\n" + load[1] + "\nloop i > 0\necho pass\n" + load[1] + "\nendloop\n");
    // This check has to come first, because the comparison below would also hold if "pass" were
    // missing altogether.
    EXPECT_NE(log.find("\npass\n"), std::string::npos) << log;
    // The first and the last occurrence are the same one, so the loop ran its body exactly once
    // and ended at the reload.
    EXPECT_EQ(log.find("\npass\n"), log.rfind("\npass\n")) << log;
}

} // namespace
} // namespace kaldran::test
