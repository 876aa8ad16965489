#include "boards/console/tick_helpers.h"

#include "boards/console/keyboard_helpers.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/system_ports.h"

#include <algorithm>

namespace kaldran::boards {
namespace {

constexpr double kMillisecondsPerTick = 54.9;
constexpr double kTicksPerSecond = 18.21;
constexpr double kShortestKeyWait = 1.0;
constexpr auto kRestBetweenLooks = std::chrono::milliseconds(1);

constexpr std::uint32_t kTimerClockHertz = 1193180;

// Channel 2, low byte then high byte, square wave, binary count.
constexpr std::uint8_t kSquareWaveMode = 0xB6;

struct Tone {
    std::uint16_t hertz;
    std::uint16_t milliseconds;
};

constexpr Tone kHighTone{800, 80};
constexpr Tone kLowTone{40, 40};
constexpr Tone kAlarmTone{40, 120};
constexpr Tone kRisingTones[] = {{750, 80}, {820, 40}, {940, 40}};
constexpr std::uint32_t kAlarmPauseTicks = 40;

TickTimer module_timeout;

TickTimer timer_of_ticks(std::uint32_t ticks)
{
    const std::uint32_t now = tick_now();
    return {now, now + ticks};
}

std::int64_t ticks_left(const TickTimer& timer)
{
    const std::int64_t now = tick_now();
    return timer.end - (now < timer.start ? now + kTicksPerDay : now);
}

void sound(Tone tone)
{
    tick_beep(tone.hertz, tone.milliseconds);
}

// Waits until a key is waiting, none can come or `limit`, if there is one, has run out.
bool await_key(const std::optional<TickTimer>& limit, Alarm alarm)
{
    TickTimer pause = timer_of_ticks(0);
    while (!kbd_key_waiting()) {
        if (input_ended() || (limit && ticks_left(*limit) <= 0))
            return false;
        if (alarm == Alarm::Beeping && ticks_left(pause) <= 0) {
            sound(kAlarmTone);
            pause = timer_of_ticks(kAlarmPauseTicks);
        }
        rest(kRestBetweenLooks);
    }
    return true;
}

} // namespace

std::uint32_t tick_now()
{
    return bios_ticks();
}

std::uint32_t tick_delay_ms(std::uint16_t milliseconds)
{
    const TickTimer timer =
        timer_of_ticks(std::max(static_cast<std::uint32_t>(milliseconds / kMillisecondsPerTick), 1U));
    while (ticks_left(timer) > 0)
        rest(kRestBetweenLooks);
    return timer.end;
}

TickTimer tick_timer_start(double seconds)
{
    return timer_of_ticks(static_cast<std::uint32_t>(std::clamp<double>(seconds * kTicksPerSecond, 0, kTicksPerDay)));
}

double tick_timer_left(const TickTimer& timer)
{
    return static_cast<double>(ticks_left(timer)) / kTicksPerSecond;
}

void tick_set_timeout(double seconds)
{
    module_timeout = tick_timer_start(seconds);
}

double tick_timeout_left()
{
    return tick_timer_left(module_timeout);
}

bool tick_wait_until(double seconds, const std::function<bool()>& condition, std::chrono::microseconds between_looks)
{
    const TickTimer timer = tick_timer_start(seconds);
    while (!condition()) {
        if (tick_timer_left(timer) < 0)
            return condition();
        if (between_looks.count() != 0)
            rest(between_looks);
    }
    return true;
}

void tick_speaker_on(std::uint16_t hertz)
{
    const std::uint32_t divisor = kTimerClockHertz / std::max<std::uint32_t>(hertz, 1);
    system_out8(kSpeakerPort, system_in8(kSpeakerPort) | kSpeakerOn);
    system_out8(kTimerModePort, kSquareWaveMode);
    system_out8(kTimer2Port, static_cast<std::uint8_t>(divisor));
    system_out8(kTimer2Port, static_cast<std::uint8_t>(divisor >> 8));
}

void tick_speaker_off()
{
    system_out8(kSpeakerPort, static_cast<std::uint8_t>(system_in8(kSpeakerPort) & ~kSpeakerOn));
}

void tick_beep(std::uint16_t hertz, std::uint16_t milliseconds)
{
    tick_speaker_on(hertz);
    tick_delay_ms(milliseconds);
    tick_speaker_off();
}

void tick_beep_high()
{
    sound(kHighTone);
}

void tick_beep_low()
{
    sound(kLowTone);
}

void tick_beep_triple()
{
    for (const Tone tone : kRisingTones)
        sound(tone);
}

void tick_alarm()
{
    await_key(std::nullopt, Alarm::Beeping);
}

std::uint16_t tick_alarm_read_key()
{
    tick_alarm();
    return kbd_read_key();
}

std::optional<std::uint16_t> tick_wait_key(double seconds, std::optional<std::uint16_t> wanted, Alarm alarm)
{
    const TickTimer limit = tick_timer_start(std::max(seconds, kShortestKeyWait));
    while (ticks_left(limit) > 0 && await_key(limit, alarm)) {
        if (const std::uint16_t key = kbd_read_key(); !wanted || key == wanted)
            return key;
    }
    return std::nullopt;
}

} // namespace kaldran::boards
