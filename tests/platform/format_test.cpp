/*
 * Compares pc_format() with fixed texts and with the C library. What differs from C on the host is
 * the width of integers: 16 bits without a length or with `h`, 32 bits with `l` and 64 with `ll`.
 * The exhaustive tests therefore cut each value to that width first and let snprintf() print it as
 * a 64-bit number. conversions_of() supplies the formats and c_format() the expected text.
 */
#include "platform/format.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kaldran::test {
namespace {

TEST(Format, IntegersHaveThePcsWidths)
{
    // 0x18000 is cut to 0x8000, which is -32768 as a signed 16-bit number.
    EXPECT_EQ(pc_format("%d %u %x %i", 0x18000, -1, -2, -7), "-32768 65535 fffe -7");
    EXPECT_EQ(pc_format("%ld %lu %08lx %lX", 0x80000000U, -1, -2, 0x1ABCDEF01),
              "-2147483648 4294967295 fffffffe ABCDEF01");
    EXPECT_EQ(pc_format("%lld %llu", INT64_MIN, 5'000'000'000), "-9223372036854775808 5000000000");
}

TEST(Format, FlagsWidthsAndPrecisionsAreThoseOfC)
{
    // Precision sets the least number of digits and width pads around them, so -7 becomes "-007"
    // and then gets two blanks. Zero with precision 0 prints nothing at all.
    EXPECT_EQ(pc_format("[%5d|%-5d|%05d|% d|%+d|%.3d|%6.3d|%.0d]", 42, 42, -42, 42, 42, 7, -7, 0),
              "[   42|42   |-0042| 42|+42|007|  -007|]");
    // A `*` takes its width or precision from the arguments, ahead of the value itself.
    EXPECT_EQ(pc_format("[%#x|%#o|%011lo|%0*lx|%-*s|%.*s|%3c|%%]", 255, 8, 8, 6, 0xAB, 4, "ab", 2, "xyz", 'q'),
              "[0xff|010|00000000010|0000ab|ab  |xy|  q|%]");
    EXPECT_EQ(pc_format("[%8.2f|%-10.2e|% .1e|%07.1f|%g]", 3.14159, -1250.0, 2.0, -1.5, 0.25),
              "[    3.14|-1.25e+03 | 2.0e+00|-0001.5|0.25]");
}

// Every flag set, width and precision, worked out again by the C library at the matching width.
std::vector<std::string> conversions_of(std::string_view kinds, std::string_view length = "")
{
    std::vector<std::string> formats;
    // Each of the 32 numbers stands for one set of the five flags: 5 is binary 00101 and gives "-
    // ". With 4 widths and 5 precisions that makes 640 formats for each kind.
    for (unsigned set = 0; set < 32; ++set) {
        std::string flags;
        for (unsigned bit = 0; bit < 5; ++bit)
            if (set & (1U << bit))
                flags += "-+ #0"[bit];
        for (const char* width : {"", "1", "7", "13"})
            for (const char* precision : {"", ".", ".0", ".2", ".11"})
                for (const char kind : kinds)
                    formats.push_back("%" + flags + width + precision + std::string(length) + kind);
    }
    return formats;
}

// The first call only measures, and the one added makes room for the closing zero. `value` must
// already have the type the format expects, since snprintf() cannot convert it.
std::string c_format(const std::string& format, auto value)
{
    std::vector<char> text(static_cast<std::size_t>(std::snprintf(nullptr, 0, format.c_str(), value)) + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), value);
    return text.data();
}

TEST(Format, EveryFlagWidthAndPrecisionOfAnIntegerIsThatOfC)
{
    const std::int64_t values[] = {0,         1,        7,       -1,         42,         -42,        0x7FFF,
                                   0x8000,    0xFFFF,   0x12345, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x123456789AB,
                                   INT64_MIN, INT64_MAX};
    struct Length {
        std::string_view ours;
        int bits;
    };
    for (const Length length : {Length{"", 16}, Length{"h", 16}, Length{"l", 32}, Length{"ll", 64}})
        for (const std::string& format : conversions_of("diuoxX", length.ours))
            for (const std::int64_t value : values) {
                const bool is_signed = format.back() == 'd' || format.back() == 'i';
                // Shifting up and back down drops the bits above the width. The unsigned shift
                // fills with zeros and the signed one with the sign, so 0x8000 at 16 bits gives
                // 32768 and -32768.
                const int unused = 64 - length.bits;
                const std::uint64_t narrow = static_cast<std::uint64_t>(value) << unused >> unused;
                const std::int64_t extended =
                    static_cast<std::int64_t>(static_cast<std::uint64_t>(value) << unused) >> unused;
                // Replaces our length with `ll`: "%-7hd" becomes "%-7lld".
                const std::string c = format.substr(0, format.size() - 1 - length.ours.size()) + "ll" + format.back();
                const std::string expected = is_signed ? c_format(c, static_cast<long long>(extended))
                                                       : c_format(c, static_cast<unsigned long long>(narrow));
                // Stops at the first mismatch, as one mistake could otherwise be reported many
                // thousands of times.
                ASSERT_EQ(pc_format(format, value), expected) << format << " of " << value;
            }
}

TEST(Format, EveryFlagWidthAndPrecisionOfARealATextAndACharacterIsThatOfC)
{
    const double reals[] = {0.0,
                            -0.0,
                            0.25,
                            3.14159,
                            -1250.0,
                            1e-7,
                            123456789.0,
                            1e300,
                            -1e300,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (const std::string& format : conversions_of("eEfgG"))
        for (const double value : reals)
            ASSERT_EQ(pc_format(format, value), c_format(format, value)) << format << " of " << value;
    // C leaves these flags undefined for texts, so there is nothing to compare with. The search
    // also skips precision ".0", but "." means the same and is still tried.
    for (const std::string& format : conversions_of("s"))
        for (const char* text : {"", "a", "text", "a longer text"})
            if (format.find_first_of("+ #0") == std::string::npos) {
                ASSERT_EQ(pc_format(format, text), c_format(format, text)) << format << " of " << text;
            }
    // Precision has no defined meaning for a character either, so any format with a dot is skipped
    // too.
    for (const std::string& format : conversions_of("c"))
        if (format.find_first_of("+ #0.") == std::string::npos) {
            ASSERT_EQ(pc_format(format, 'q'), c_format(format, 'q')) << format;
        }
}

TEST(Format, AValueThatIsMissingOrOfTheWrongKindPrintsNothing)
{
    // A value of the wrong kind is still used up: %s passes over the 5, so %d meets the text and
    // the second %s finds nothing left. A lone % at the end prints nothing either.
    EXPECT_EQ(pc_format("[%s|%d|%s|%n]%", 5, "text"), "[|||]");
}

} // namespace
} // namespace kaldran::test
