#include "platform/format.h"

#include <gtest/gtest.h>

namespace kaldran::test {
namespace {

TEST(Format, IntegersHaveThePcsWidths)
{
    EXPECT_EQ(pc_format("%d %u %x %i", 0x18000, -1, -2, -7), "-32768 65535 fffe -7");
    EXPECT_EQ(pc_format("%ld %lu %08lx %lX", 0x80000000U, -1, -2, 0x1ABCDEF01),
              "-2147483648 4294967295 fffffffe ABCDEF01");
    EXPECT_EQ(pc_format("%lld %llu", INT64_MIN, 5'000'000'000), "-9223372036854775808 5000000000");
}

TEST(Format, FlagsWidthsAndPrecisionsAreThoseOfC)
{
    EXPECT_EQ(pc_format("[%5d|%-5d|%05d|% d|%+d|%.3d|%6.3d|%.0d]", 42, 42, -42, 42, 42, 7, -7, 0),
              "[   42|42   |-0042| 42|+42|007|  -007|]");
    EXPECT_EQ(pc_format("[%#x|%#o|%011lo|%0*lx|%-*s|%.*s|%3c|%%]", 255, 8, 8, 6, 0xAB, 4, "ab", 2, "xyz", 'q'),
              "[0xff|010|00000000010|0000ab|ab  |xy|  q|%]");
    EXPECT_EQ(pc_format("[%8.2f|%-10.2e|% .1e|%07.1f|%g]", 3.14159, -1250.0, 2.0, -1.5, 0.25),
              "[    3.14|-1.25e+03 | 2.0e+00|-0001.5|0.25]");
}

TEST(Format, AValueThatIsMissingOrOfTheWrongKindPrintsNothing)
{
    EXPECT_EQ(pc_format("[%s|%d|%s|%n]%", 5, "text"), "[|||]");
}

} // namespace
} // namespace kaldran::test
