#include "platform/mouse.h"

#include "platform/keyboard.h"
#include "platform/terminal.h"

#include <algorithm>

namespace kaldran {
namespace {

constexpr std::uint16_t kDriverPresent = 0xFFFF;
constexpr std::uint16_t kButtonCount = 2;

struct Axis {
    int least = 0;
    int most = 0;
    int position = 0;

    void move_to(int place) { position = std::clamp(place, least, most); }

    void set_range(int one_end, int other_end)
    {
        least = std::min(one_end, other_end);
        most = std::max(one_end, other_end);
        move_to(position);
    }
};

struct Mouse {
    Axis x{.most = 639};
    Axis y{.most = 199};
    unsigned buttons = 0;
} mouse;

MouseRegisters status(MouseRegisters registers)
{
    if (const std::optional<MouseReport> report = take_mouse_report()) {
        mouse.buttons = report->buttons;
        mouse.x.move_to(report->column * kMouseUnitsPerCell);
        mouse.y.move_to(report->row * kMouseUnitsPerCell);
    }
    return {registers.ax, static_cast<std::uint16_t>(mouse.buttons), static_cast<std::uint16_t>(mouse.x.position),
            static_cast<std::uint16_t>(mouse.y.position)};
}

} // namespace

bool mouse_driver_installed()
{
    const TerminalStreams streams = terminal_streams();
    return streams.input && streams.output;
}

MouseRegisters mouse_interrupt(MouseRegisters registers)
{
    switch (static_cast<MouseFunction>(registers.ax)) {
    case MouseFunction::Reset:
        mouse = {};
        return {kDriverPresent, kButtonCount};
    case MouseFunction::Status:
        return status(registers);
    case MouseFunction::SetPosition:
        mouse.x.move_to(registers.cx);
        mouse.y.move_to(registers.dx);
        break;
    case MouseFunction::SetXRange:
        mouse.x.set_range(registers.cx, registers.dx);
        break;
    case MouseFunction::SetYRange:
        mouse.y.set_range(registers.cx, registers.dx);
        break;
    case MouseFunction::Show:
    case MouseFunction::Hide:
        break;
    }
    return registers;
}

} // namespace kaldran
