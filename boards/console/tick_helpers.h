// The board tools' delays, timeouts and beeps. Time is only as fine as the BIOS tick, about 55 ms.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace kaldran::boards {

std::uint32_t tick_now();

// Waits for the whole ticks in that time, and at least one. Returns the tick it waited for.
std::uint32_t tick_delay_ms(std::uint16_t milliseconds);

// A timeout of less than a day. Its end may lie past midnight, beyond the largest tick count.
struct TickTimer {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

TickTimer tick_timer_start(double seconds);

// Negative once the timer has expired.
double tick_timer_left(const TickTimer& timer);

// The same with the module's own timer.
void tick_set_timeout(double seconds);
double tick_timeout_left();

// Asks `condition` until it holds, and at least once more when the time is over: it may have been this program that
// was kept waiting.
[[nodiscard]] bool tick_wait_until(double seconds, const std::function<bool()>& condition,
                                   std::chrono::microseconds between_looks = {});

void tick_speaker_on(std::uint16_t hertz);
void tick_speaker_off();
void tick_beep(std::uint16_t hertz, std::uint16_t milliseconds);
void tick_beep_high();
void tick_beep_low();

// Three rising tones.
void tick_beep_triple();

// Beeps every two seconds or so until a key is waiting, or none can come.
void tick_alarm();
std::uint16_t tick_alarm_read_key();

enum class Alarm { Silent, Beeping };

// Waits at most `seconds` (1 at the least) for the key `wanted`, or for any key, and returns it.
std::optional<std::uint16_t> tick_wait_key(double seconds, std::optional<std::uint16_t> wanted, Alarm alarm);

} // namespace kaldran::boards
