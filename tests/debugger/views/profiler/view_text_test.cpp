/*
 * Checks how profiler rows print counters too large for signed 32-bit arithmetic, and shares of a
 * total of zero. SetUp fills one area's counters and the run totals and hands the area to the
 * view, and the tests then compare the text from prof_format_row.
 */
#include "debugger/views/profiler/run_state.h"
#include "debugger/views/profiler/view_text.h"

#include <gmock/gmock.h>

namespace kaldran::debugger {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

// A long run: every figure is above 2^31, and a share times 100 is above 2^32.
class ProfilerFigures : public testing::Test {
protected:
    void SetUp() override
    {
        area.counters = std::make_shared<ProfCounters>(ProfCounters{.inclusive = 3'000'000'000,
                                                                    .exclusive = 2'500'000'000,
                                                                    .inclusive_max = 3'000'000'000,
                                                                    .exclusive_max = 2'200'000'000,
                                                                    .count = 2'200'000'000});
        // The run state outlives the fixture object, so these totals are set again for each test
        // and zeroed ones do not carry over.
        prof_run_state().totals = {.run_cycles = 4'000'000'000, .area_hits = 4'000'000'000};
        prof_view_update_area(PROF_OP_MARK, area);
    }

    ProfileArea area{.flags = PROF_AREA_FUNC, .start = WordAddress(0x100), .end = WordAddress(0x180)};
};

TEST_F(ProfilerFigures, StayPositiveAndKeepTheirShares)
{
    EXPECT_THAT(prof_format_row(area, PROF_DATA_ALL, '='),
                HasSubstr(" 2200000000  3000000000  3000000000  2500000000  2200000000 "));
    // 3,000,000,000 of 4,000,000,000 is 75%, and 2,200,000,000 is 55%, yet both bars have 37
    // signs: their length does not follow the share.
    EXPECT_THAT(prof_format_row(area, PROF_DATA_INCL, '='), EndsWith(" 3000000000  75% " + std::string(37, '=')));
    EXPECT_THAT(prof_format_row(area, PROF_DATA_COUNT, '='), EndsWith(" 2200000000  55% " + std::string(37, '=')));
}

TEST_F(ProfilerFigures, ShareOfNothingIsNothing)
{
    // With nothing to divide by, a row must end in 0% without a bar.
    prof_run_state().totals = {};
    EXPECT_THAT(prof_format_row(area, PROF_DATA_EXCL, '='), EndsWith(" 2500000000   0%"));
    EXPECT_THAT(prof_format_row(area, PROF_DATA_COUNT, '='), EndsWith(" 2200000000   0%"));
}

} // namespace
} // namespace kaldran::debugger
