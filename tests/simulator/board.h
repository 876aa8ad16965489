// A test machine with the few port sequences that the simulator's own tests need.
#pragma once

#include "hardware/isa_config.h"
#include "tests/support/machine/test_machine.h"

namespace kaldran::test {

// open_smp_window programs the base index that belongs to this address, so the two have to change
// together.
constexpr AdapterAddress kWindow = segment_address(kDefaultSmpSegment);

inline std::uint8_t read_flag(Bus& bus, std::uint8_t selector)
{
    // The select goes first because the data port serves whichever register was selected last. A
    // read is thus two port accesses, and is_counting in dsp_test.cpp relies on the time they give
    // the DSP.
    bus.out8(kDefaultIoBase + PORT_FLAG_SELECT, selector);
    return bus.in8(kDefaultIoBase + PORT_FLAG_DATA);
}

inline void write_flag(Bus& bus, std::uint8_t selector, std::uint8_t value)
{
    bus.out8(kDefaultIoBase + PORT_FLAG_SELECT, selector);
    bus.out8(kDefaultIoBase + PORT_FLAG_DATA, value);
}

inline void write_control(Bus& bus, std::uint8_t value)
{
    bus.out8(kDefaultIoBase + PORT_CONTROL, value);
}

// Shows a page at kWindow.
inline void open_smp_window(Bus& bus, std::uint16_t page = 0)
{
    constexpr std::uint8_t kIndexOfD800 = 5;
    write_flag(bus, FLAG_SMP_BASE, kIndexOfD800);
    bus.out16(kDefaultIoBase + PORT_SBPM0, page);
}

struct Board : TestMachine {
    using TestMachine::TestMachine;

    std::uint8_t flag(std::uint8_t selector) { return read_flag(bus(), selector); }
    void set_flag(std::uint8_t selector, std::uint8_t value) { write_flag(bus(), selector, value); }
    void set_control(std::uint8_t value) { write_control(bus(), value); }
    void open_window(std::uint16_t page = 0) { open_smp_window(bus(), page); }

    // The KALDRAN-30's configuration handshake, then the bytes.
    void download(std::span<const std::uint8_t> image)
    {
        // The control values go out as 0, 1, 3 before the first data bit. With an empty image
        // nothing follows them, so a test can then send single bits itself.
        for (const int control : {0, 1, 3})
            set_flag(FLAG_ICFG_CTRL, static_cast<std::uint8_t>(control));
        // Bits leave from the high end of each byte: 0xA0 goes out as 1, 0, 1 and then five zeros.
        for (const std::uint8_t byte : image)
            for (int bit = 7; bit >= 0; --bit)
                set_flag(FLAG_ICFG_DATA, byte >> bit & 1);
    }
};

} // namespace kaldran::test
