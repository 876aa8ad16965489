// The ports of the PC's own hardware: the interval timer, the speaker and the CRT controller. They lie outside the
// expansion bus, so using them needs no board.
#pragma once

#include "platform/bus.h"

#include <cstdint>

namespace kaldran {

constexpr Port kTimer2Port = 0x42;
constexpr Port kTimerModePort = 0x43;
constexpr Port kSpeakerPort = 0x61;
constexpr Port kCrtIndexPort = 0x3D4;
constexpr Port kCrtDataPort = 0x3D5;

// The timer's gate and the speaker's data bit. Setting both sounds the speaker, which is the terminal's bell.
constexpr std::uint8_t kSpeakerOn = 0x03;

// Timer channel 2 gives back its divisor, low byte first.
std::uint8_t system_in8(Port port);
void system_out8(Port port, std::uint8_t value);

} // namespace kaldran
