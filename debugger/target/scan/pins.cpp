// The EMU pins: their drivers, their lines and their four configurations.
#include "debugger/target/scan/handlers.h"

namespace kaldran::debugger {
namespace {

// SCANREG_PINS holds two bits for each line: its level in bits 0 to 7 and its output enable eight
// bits higher.
constexpr unsigned kPinCount = 8;
constexpr unsigned kConfigurationCount = 4;
constexpr unsigned kCommandBits = 16;

constexpr unsigned kByteBits = 8;
constexpr unsigned kByteMask = 0xFF;

// A pin option is switched on by clearing port bits, and off by setting them.
struct PinDriver {
    std::uint16_t option;
    ScanPorts port;
    // The two masks may differ: kPinDriverA clears 0x0400 to go on but sets all of 0x0700 to go
    // off.
    std::uint16_t cleared_when_on;
    std::uint16_t set_when_off;
};

constexpr PinDriver kPinDrivers[] = {
    {kPinDriverA, SCANREG_INIT_B, 0x0400, 0x0700},
    {kPinDriverB, SCANREG_CONTROL, 0x0800, 0x0800},
    {kPinDummyWord, SCANREG_CONTROL, kControlNoDummyWord, kControlNoDummyWord},
};

bool names_a_line(const ScanRequest& request)
{
    return (request.mode & kPinLine) != 0;
}

ScanStatus switch_value(const ScanDevice& device, unsigned pin, bool high)
{
    if (pin >= kPinCount)
        return ScanStatus::BadRequest;
    ports_of(device).switch_bits(SCANREG_PINS, 1U << pin, high);
    return ScanStatus::Ok;
}

ScanStatus switch_output(const ScanDevice& device, unsigned pin, bool enabled)
{
    if (pin >= kPinCount)
        return ScanStatus::BadRequest;
    ports_of(device).switch_bits(SCANREG_PINS, 1U << (pin + kPinCount), enabled);
    return ScanStatus::Ok;
}

// Two configurations share a port, one byte each: number 3 has the high byte of SCANREG_PINCFG1
// and bit 3 of SCANREG_ENABLES. The byte is written before the enable bit, so a configuration does
// not come on with its old value.
ScanStatus configure(const ScanDevice& device, unsigned number, unsigned value, bool enabled)
{
    if (number >= kConfigurationCount)
        return ScanStatus::BadRequest;
    const ControllerPorts ports = ports_of(device);
    const unsigned shift = number % 2 * kByteBits;
    ports.replace_bits(number < 2 ? SCANREG_PINCFG0 : SCANREG_PINCFG1, kByteMask << shift,
                       (value & kByteMask) << shift);
    ports.switch_bits(SCANREG_ENABLES, 1U << number, enabled);
    return ScanStatus::Ok;
}

} // namespace

// Not dispatched by scan_request, so it checks for an open device itself. Options without an entry
// in kPinDrivers, such as kPinNoPreShift, change no port here and are only remembered.
ScanStatus scan_set_pin_mode(ScanDevice& device, std::uint16_t bits, bool enable)
{
    if (!device.is_open())
        return ScanStatus::NotOpen;
    for (const PinDriver& driver : kPinDrivers) {
        if ((bits & driver.option) != 0)
            ports_of(device).switch_bits(driver.port, enable ? driver.cleared_when_on : driver.set_when_off, !enable);
    }
    device.pin_options = static_cast<std::uint16_t>(enable ? device.pin_options | bits : device.pin_options & ~bits);
    return ScanStatus::Ok;
}

ScanStatus scan_pin_set(ScanDevice& device, ScanRequest& request)
{
    if (!names_a_line(request))
        return configure(device, request.port, request.path, true);
    // The level is set before the output, so that the line is not first driven at an old level. A
    // bad pin number ends here with no port written.
    if (const ScanStatus set = switch_value(device, request.port, (request.mode & kPinHigh) != 0);
        set != ScanStatus::Ok)
        return set;
    return switch_output(device, request.port, (request.mode & kPinOutput) != 0);
}

// For a line only the output is turned off and its level bit stays. A configuration loses both its
// value and its enable bit.
ScanStatus scan_pin_clear(ScanDevice& device, ScanRequest& request)
{
    return names_a_line(request) ? switch_output(device, request.port, false)
                                 : configure(device, request.port, 0, false);
}

ScanStatus scan_pin_pulse(ScanDevice& device, ScanRequest& request)
{
    if (names_a_line(request))
        return switch_value(device, request.port, (request.mode & kPinHigh) != 0);
    if (request.port >= kCommandBits)
        return ScanStatus::BadRequest;
    // The number picks one bit of the command word, so 5 writes 0x0020.
    ports_of(device).write(SCANREG_COMMAND, 1U << request.port);
    return ScanStatus::Ok;
}

} // namespace kaldran::debugger
