// The BIOS tick count and the calendar.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>

namespace kaldran {

// The tick count starts again from 0 when it reaches this, at midnight.
constexpr std::uint32_t kTicksPerDay = 0x1800B0;

// Ticks since local midnight, about 18.2 a second.
std::uint32_t bios_ticks();

// Lets a test say what bios_ticks() returns, and makes rest() return at once. An empty source is the real clock.
void set_tick_source(std::function<std::uint32_t()> source);

// Gives the processor away, for a loop that waits on something which cannot wake it.
void rest(std::chrono::microseconds time);

struct LocalTime {
    int year = 0;  // in full
    int month = 0; // from 1
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalTime local_time(std::time_t time);

} // namespace kaldran
