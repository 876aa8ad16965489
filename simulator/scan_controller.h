// The scan emulation controller of a machine: its ports, and its hold on the processor.
#pragma once

#include "platform/bus.h"
#include "simulator/machine_state.h"
#include "simulator/scan_controller_state.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace kaldran::sim {

struct Machine;

// `offset` counts from the controller's base and passes is_scan_port.
std::uint16_t scan_controller_read(Machine& machine, unsigned offset);
void scan_controller_write(Machine& machine, unsigned offset, std::uint16_t value);

// A bus's bank of the controller's ports (Bus::port_bank), for a controller whose ports the board does not share.
struct ControllerBank {
    Machine& machine;
    MachineState& state; // the machine's, one step nearer
    Bus& bus;            // for an offset where the controller does not answer
    std::uint32_t& idle_polls;

    // The processor is held still, and time owes it nothing: the bank's own accesses have found it so, and none since
    // could have changed it. A bank is taken for the accesses of one hold, so a new one starts without knowing.
    bool quiet = false;
};

// What in16 and out16 at the port do, with a whole turn of the DSP only where time can matter. `bank` is a
// ControllerBank.
std::uint16_t scan_controller_bank_in16(void* bank, Port base, unsigned offset);
void scan_controller_bank_out16(void* bank, Port base, unsigned offset, std::uint16_t value);
std::uint16_t scan_controller_bank_out_in16(void* bank, Port base, unsigned written, std::uint16_t value,
                                            unsigned read);
// The words of the driver's FIFO transfer whose polls would each end at the first, while the processor is held still.
std::size_t scan_controller_bank_fifo_words(void* bank, Port base, const FifoPorts& fifo,
                                            std::span<const std::uint16_t> outgoing, std::span<std::uint16_t> incoming);

// While this is true the processor gets its cycles from scan_controller_clock alone.
constexpr bool scan_controller_holds_dsp(const ScanControllerState& scan)
{
    return scan.scan_state != kScanStateFree;
}

// True while the processor is held and no run is under way, so that time changes nothing.
constexpr bool scan_controller_is_still(const ScanControllerState& scan)
{
    return scan_controller_holds_dsp(scan) && scan.clocking == 0;
}

// Whether a write can start the processor, by a run or by letting it run free: only a clocking command or the
// selection of a path can.
constexpr bool scan_controller_may_start(unsigned offset, std::uint16_t value)
{
    return offset == SCANREG_COMMAND && (value == static_cast<std::uint16_t>(ScanCommand::Clock) ||
                                         value == static_cast<std::uint16_t>(ScanCommand::SelectPath));
}

// Lets a run under scan control go on for up to `cycles`.
void scan_controller_clock(Machine& machine, std::uint64_t cycles);

// For the board's reset, which ends scan control.
constexpr void scan_controller_release(ScanControllerState& scan)
{
    scan.scan_state = kScanStateFree;
    scan.clocking = 0;
    scan.reset_armed = 0;
}

} // namespace kaldran::sim
