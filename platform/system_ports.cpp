#include "platform/system_ports.h"

#include "platform/screen.h"

#include <array>
#include <utility>

namespace kaldran {
namespace {

struct SystemPorts {
    std::uint8_t speaker = 0;
    std::array<std::uint8_t, 2> divisor{};
    bool high_byte_next = false;
    std::uint8_t crt_index = 0;
    std::array<std::uint8_t, 256> crt_registers{};
} ports;

std::uint8_t& next_divisor_byte()
{
    return ports.divisor[std::exchange(ports.high_byte_next, !ports.high_byte_next) ? 1 : 0];
}

bool sounds(std::uint8_t speaker)
{
    return (speaker & kSpeakerOn) == kSpeakerOn;
}

} // namespace

std::uint8_t system_in8(Port port)
{
    switch (port) {
    case kTimer2Port:
        return next_divisor_byte();
    case kSpeakerPort:
        return ports.speaker;
    case kCrtIndexPort:
        return ports.crt_index;
    case kCrtDataPort:
        return ports.crt_registers[ports.crt_index];
    default:
        return kFloatingBus;
    }
}

void system_out8(Port port, std::uint8_t value)
{
    switch (port) {
    case kTimer2Port:
        next_divisor_byte() = value;
        break;
    case kTimerModePort:
        ports.high_byte_next = false;
        break;
    case kSpeakerPort:
        if (sounds(value) && !sounds(ports.speaker))
            beep();
        ports.speaker = value;
        break;
    case kCrtIndexPort:
        ports.crt_index = value;
        break;
    case kCrtDataPort:
        ports.crt_registers[ports.crt_index] = value;
        break;
    default:
        break;
    }
}

} // namespace kaldran
