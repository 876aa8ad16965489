/*
 * Checks the DSP's floating-point numbers in software: conversion from and to text, integers,
 * doubles and short floats, arithmetic, sign tests and printing. A DspFloat is a pair of words,
 * and the arithmetic functions overwrite their left operand and return a status. Edge cases are
 * compared bit by bit with known words, and random operands with the host's double arithmetic. The
 * constants and number() supply the operands that the tests share.
 */
#include "debugger/program/expr/float/dsp_float.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace kaldran::debugger {
namespace {

using enum DspFloatStatus;
using Operation = DspFloatStatus (*)(DspFloat&, DspFloat);

// The first word has a signed exponent in its top 8 bits, then a sign bit and 23 fraction bits;
// the top byte of the second word extends the fraction by 8 bits. An exponent of -128 means zero.
constexpr DspFloat kZero{0x80000000, 0};
constexpr DspFloat kOne{0x00000000, 0};
// A positive mantissa is 1 + fraction, a negative one is -2 + fraction. With exponent -1 and
// fraction 0 this gives -2 / 2 = -1, so -1 and 1 have different exponents.
constexpr DspFloat kMinusOne{0xFF800000, 0};
constexpr DspFloat kHalf{0xFF000000, 0};
constexpr DspFloat kTwo{0x01000000, 0};
constexpr DspFloat kMinusTwo{0x00800000, 0};
// This is 2 to the power -127. Its negative would need the exponent -128, which is taken by zero.
constexpr DspFloat kSmallest{0x81000000, 0};
constexpr DspFloat kLargest{0x7F7FFFFF, 0xFF000000};
// This is -2 to the power 128, slightly further from zero than kLargest, so it has no exact
// negative.
constexpr DspFloat kMostNegative{0x7F800000, 0};

DspFloat number(std::string_view text)
{
    // The minus sign is taken off here and applied to the finished number by dspf_negate.
    const bool negative = text.starts_with('-');
    DspFloat value = dspf_from_text(text.substr(negative ? 1 : 0)).value();
    if (negative)
        dspf_negate(value);
    return value;
}

TEST(DspFloat, KnownNumbersHaveTheirWords)
{
    // Seven is 1.75 * 4: exponent 2 and fraction 0x600000 of 0x800000. 16777217 is 2^24 + 1 and
    // needs a 24th fraction bit, the top bit of the second word. Reading stops at a second point
    // or at an e without digits, and keeps the number so far.
    const struct {
        const char* text;
        double value;
        DspFloat words;
    } cases[] = {
        {"0", 0, kZero},         {"0e99", 0, kZero},         {"1.", 1, kOne},
        {"-1.0", -1, kMinusOne}, {".5", 0.5, kHalf},         {"-2", -2, kMinusTwo},
        {"7", 7, {0x02600000}},  {"1E+1", 10, {0x03200000}}, {"900e-2", 9, {0x03100000}},
        {"2.0.5", 2, kTwo},      {"2ef", 2, kTwo},           {"16777217", 16777217, {0x18000000, 0x80000000}},
    };
    for (const auto& [text, value, words] : cases) {
        EXPECT_EQ(number(text), words) << text;
        EXPECT_EQ(dspf_to_double(words), value) << text;
    }
}

TEST(DspFloat, TextCoversTheWholeRangeAndNoMore)
{
    for (int exponent = -38; exponent <= 38; ++exponent) {
        const double value = dspf_to_double(number("1e" + std::to_string(exponent)));
        // The allowed error is about nine units of the last of the 31 fraction bits, which leaves
        // room for rounding while the power of ten is built up.
        EXPECT_NEAR(value / std::pow(10.0, exponent), 1.0, 4e-9) << exponent;
    }
    // The range ends near 3.4e38 and 5.9e-39. The exponent 4294967297 is 2^32 + 1 and would pass
    // as 1 if it were cut to 32 bits.
    for (const char* bad : {"1e39", "1e-39", "1e64", "1e-64", "1e4294967297", "1e99999999999999999999999",
                            "1000000000000000000000000000000000000000"})
        EXPECT_FALSE(dspf_from_text(bad)) << bad;
}

TEST(DspFloat, ResultsAtTheEdgesOfTheRange)
{
    // A result too large becomes the end of the range on its side, and one too small becomes zero,
    // both with OutOfRange. 1.5 * 2^-127 less 2^-127 is 2^-128, for example, and is too small. The
    // most negative number less itself must be zero with Ok, though its negation alone is cut to
    // kLargest. Division by zero gives zero with Ok.
    const struct {
        Operation operation;
        DspFloat left;
        DspFloat right;
        DspFloat result;
        DspFloatStatus status;
    } cases[] = {
        {dspf_subtract, kOne, kOne, kZero, Ok},
        {dspf_add, kZero, kSmallest, kSmallest, Ok},
        {dspf_subtract, kOne, kSmallest, kOne, Ok},
        {dspf_subtract, kMostNegative, kMostNegative, kZero, Ok},
        {dspf_add, kLargest, kLargest, kLargest, OutOfRange},
        {dspf_add, kMostNegative, kMostNegative, kMostNegative, OutOfRange},
        {dspf_subtract, {0x81400000}, kSmallest, kZero, OutOfRange},
        {dspf_subtract, kSmallest, kSmallest, kZero, Ok},
        // -b is 2^33, 56 binary places above a, so the sum is -b itself.
        {dspf_subtract, {0xE9FF0F87}, {0x20800000}, {0x21000000}, Ok},
        {dspf_multiply, kMinusTwo, kMinusOne, kTwo, Ok},
        {dspf_multiply, kZero, kMostNegative, kZero, Ok},
        {dspf_multiply, kLargest, kMinusTwo, kMostNegative, OutOfRange},
        {dspf_multiply, kSmallest, kHalf, kZero, OutOfRange},
        {dspf_divide, kMinusOne, kMinusTwo, kHalf, Ok},
        {dspf_divide, kOne, kZero, kZero, Ok},
        {dspf_divide, kZero, kTwo, kZero, Ok},
        {dspf_divide, kTwo, kSmallest, kLargest, OutOfRange},
        {dspf_divide, kSmallest, kTwo, kZero, OutOfRange},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        DspFloat value = row.left;
        EXPECT_EQ(row.operation(value, row.right), row.status);
        EXPECT_EQ(value, row.result);
    }
}

TEST(DspFloat, NegatesAndSteps)
{
    const std::pair<DspFloat, DspFloat> negations[] = {
        {kZero, kZero}, {kMinusTwo, kTwo}, {kMostNegative, kLargest}, {kSmallest, kZero}};
    for (auto [value, negated] : negations) {
        dspf_negate(value);
        EXPECT_EQ(value, negated);
    }

    DspFloat value = kMinusOne;
    dspf_step(value, 1);
    EXPECT_EQ(value, kZero);
    dspf_step(value, -1);
    // A step of 0 goes down by one just as -1 does, so the two steps lead from 0 to -2.
    dspf_step(value, 0);
    EXPECT_EQ(value, kMinusTwo);
}

TEST(DspFloat, AgreesWithTheHostWithinTheLastBit)
{
    std::mt19937 random(1);
    const auto any_float = [&random] {
        // Exponents from -40 to 40 keep every product and quotient well inside the range, so each
        // operation must return Ok. They also rule out a zero divisor, whose exponent would be
        // -128.
        const auto exponent = static_cast<std::int8_t>(static_cast<int>(random() % 81) - 40);
        return dspf_pack({exponent, static_cast<std::uint32_t>(random())});
    };
    for (int round = 0; round < 20000; ++round) {
        const DspFloat left = any_float();
        const DspFloat right = any_float();
        const double x = dspf_to_double(left);
        const double y = dspf_to_double(right);
        const std::pair<Operation, double> cases[] = {
            {dspf_add, x + y}, {dspf_subtract, x - y}, {dspf_multiply, x * y}, {dspf_divide, x / y}};
        for (const auto& [operation, exact] : cases) {
            DspFloat result = left;
            ASSERT_EQ(operation(result, right), Ok);
            // The tolerance is one unit of the last of 31 fraction bits at the size of the result.
            // A double has 53 significant bits, so its own rounding hardly counts.
            ASSERT_NEAR(dspf_to_double(result), exact, std::ldexp(1.0, std::ilogb(exact) - 31)) << x << " and " << y;
        }
    }
}

TEST(DspFloat, SignTestsFollowTheValue)
{
    // Memory can hold a zero whose sign bit is set.
    for (const DspFloat value : {kMinusOne, kZero, DspFloat{0x80800001}, kSmallest}) {
        // The host's comparisons give the expected answers. For 0x80800001 they demand that the
        // exponent be looked at before the sign bit.
        const double x = dspf_to_double(value);
        EXPECT_EQ(dspf_is_zero(value), x == 0);
        EXPECT_EQ(dspf_is_not_zero(value), x != 0);
        EXPECT_EQ(dspf_is_negative(value), x < 0);
        EXPECT_EQ(dspf_is_not_negative(value), x >= 0);
        EXPECT_EQ(dspf_is_positive(value), x > 0);
        EXPECT_EQ(dspf_is_negative_or_zero(value), x <= 0);
    }
}

TEST(DspFloat, EveryIntegerSurvivesTheRoundTrip)
{
    // The mantissa has 32 significant bits with its implied one, enough for each of these
    // integers. 0x01000001 already needs 25 bits and is lost without the second word.
    for (const std::uint32_t bits : {0U, 1U, 0x01000001U, 0x7FFFFFFFU, 0x80000000U, 0xB2D05E01U, 0xFFFFFFFFU}) {
        const auto integer = static_cast<std::int32_t>(bits);
        EXPECT_EQ(dspf_to_double(dspf_from_long(integer)), integer);
        EXPECT_EQ(dspf_to_double(dspf_from_ulong(bits)), bits);
        EXPECT_EQ(dspf_to_long(dspf_from_long(integer)).value, integer);
        EXPECT_EQ(dspf_to_long(dspf_from_long(integer)).status, Ok);
        EXPECT_EQ(dspf_to_ulong(dspf_from_ulong(bits)), bits);
    }
}

TEST(DspFloat, IntegersTruncateAndSaturate)
{
    // Fractions are cut off towards zero, so -2.5 gives -2 and not -3. Values outside the
    // integer's range give its nearest end.
    EXPECT_EQ(dspf_to_long(number("2.5")).value, 2);
    EXPECT_EQ(dspf_to_long(number("-2.5")).value, -2);
    EXPECT_EQ(dspf_to_long(number("-0.75")).value, 0);
    EXPECT_EQ(dspf_to_long(number("2147483648")).value, INT32_MAX);
    EXPECT_EQ(dspf_to_long(number("2147483648")).status, Saturated);
    EXPECT_EQ(dspf_to_long(kMostNegative).value, INT32_MIN);
    EXPECT_EQ(dspf_to_ulong(kHalf), 0U);
    EXPECT_EQ(dspf_to_ulong(number("4294967296")), UINT32_MAX);
}

TEST(DspFloat, ShortFloats)
{
    // A short float has 4 exponent bits, a sign bit and 11 fraction bits. Numbers too large go to
    // the ends, 0x77FF just below 256 and 0x7800 for -256. Numbers too small do not become zero
    // but the nearest value of their sign, 2^-7 for 1e-5.
    const std::pair<const char*, std::uint16_t> cases[] = {
        {"0", 0x8000},      {"1", 0x0000},       {"-1", 0xF800},   {"1.5", 0x0400},
        {"100000", 0x77FF}, {"-100000", 0x7800}, {"1e-5", 0x9000}, {"-1e-5", 0x9FFF},
    };
    for (const auto& [text, immediate] : cases)
        EXPECT_EQ(dspf_to_short(number(text)), immediate) << text;

    // The counter is wider than 16 bits because a 16-bit one would wrap to 0 and never end the
    // loop.
    for (unsigned bits = 0; bits <= 0xFFFF; ++bits) {
        const DspFloat value = dspf_from_short(static_cast<std::uint16_t>(bits));
        // The exponent -8 means zero whatever the other 12 bits are, so these patterns cannot all
        // come back as they were.
        if (bits >> 12 == 8)
            ASSERT_EQ(value, kZero);
        else
            ASSERT_EQ(dspf_to_short(value), bits);
    }
}

TEST(DspFloat, Prints)
{
    // The field width applies to numbers but not to (INFIN), which stays at seven characters. The
    // largest first word with an empty second word is still printed as a number.
    EXPECT_EQ(dspf_format("%8.2f", number("-2.5")), "   -2.50");
    EXPECT_EQ(dspf_format("%8.2f", kLargest), "(INFIN)");
    EXPECT_EQ(dspf_format("%e", {0x7F800000, 0x12000000}), "-(INFIN)");
    EXPECT_EQ(dspf_format("%.3e", {0x7F7FFFFF, 0}), "3.403e+38");
}

} // namespace
} // namespace kaldran::debugger
