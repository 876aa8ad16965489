/*
 * Gives the time of day as a BIOS tick count, and the calendar time. The real count runs on the
 * steady clock from a midnight that the first call works out and later calls share. A tick source,
 * while set, replaces that count and also turns off the sleep in rest.
 */
#include "platform/clock.h"

#include <thread>
#include <utility>

namespace kaldran {
namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<24 * 60 * 60, kTicksPerDay>>;

std::function<std::uint32_t()> tick_source;

// The PC's count is set from the time of day once, and then only counts: setting the clock cannot upset a timeout.
std::chrono::steady_clock::time_point last_midnight()
{
    using namespace std::chrono;
    const LocalTime now = local_time(std::time(nullptr));
    return steady_clock::now() - hours(now.hour) - minutes(now.minute) - seconds(now.second);
}

} // namespace

std::uint32_t bios_ticks()
{
    using namespace std::chrono;
    if (tick_source)
        return tick_source();
    static const steady_clock::time_point midnight = last_midnight();
    // The remainder keeps the count below kTicksPerDay however long the program runs: noon gives
    // 786520, half of a day's ticks.
    const auto elapsed = duration_cast<microseconds>(steady_clock::now() - midnight) % days(1);
    return static_cast<std::uint32_t>(duration_cast<Ticks>(elapsed).count());
}

void set_tick_source(std::function<std::uint32_t()> source)
{
    tick_source = std::move(source);
}

void rest(std::chrono::microseconds time)
{
    if (!tick_source)
        std::this_thread::sleep_for(time);
}

LocalTime local_time(std::time_t time)
{
    constexpr int kFirstYear = 1900;
    std::tm fields{};
    localtime_r(&time, &fields);
    // tm_year counts from 1900 and tm_mon from 0, so 95 and 0 become 1995 and 1.
    return {
        fields.tm_year + kFirstYear, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec};
}

} // namespace kaldran
