// The DOS mouse driver (interrupt 33h), fed by the terminal's mouse reports. The pointer is the terminal's own.
#pragma once

#include <cstdint>

namespace kaldran {

// A text cell is this many of the driver's units wide and high.
constexpr int kMouseUnitsPerCell = 8;

enum class MouseFunction : std::uint16_t {
    Reset = 0, // ax := FFFFh, bx := the number of buttons
    Show = 1,
    Hide = 2,
    Status = 3,      // bx := the buttons, cx := x, dx := y; each call takes one report, so that no click is missed
    SetPosition = 4, // to cx, dx
    SetXRange = 7,   // from cx to dx
    SetYRange = 8,
};

struct MouseRegisters {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
};

// Whether the interrupt's vector leads to a driver, which takes a terminal for both input and output.
bool mouse_driver_installed();

// ax holds the function.
MouseRegisters mouse_interrupt(MouseRegisters registers);

} // namespace kaldran
