/*
 * Turns each access of the PC into work for the part of the machine that answers it. A port is
 * turned into an offset from the board's base and one from the scan controller's base, and either,
 * both or neither may claim it; memory accesses of every width end in window_read or window_write.
 * Each access first opens a DspTurn, marked as polling or as work, and all of them share the count
 * in idle_polls_.
 */
#include "simulator/machine_bus.h"

#include "platform/search.h"
#include "simulator/host_ports.h"
#include "simulator/windows.h"

#include <bit>
#include <optional>

namespace kaldran::sim {
namespace {

// A port below the base wraps round to a large offset instead of a negative one, so the callers
// need only compare against upper limits and exact values.
unsigned offset_from(Port base, Port port)
{
    return static_cast<Port>(port - base);
}

std::optional<unsigned> host_offset(const Machine& machine, Port port)
{
    const unsigned offset = offset_from(machine.io_base, port);
    return is_host_port(machine.model, offset) ? std::optional(offset) : std::nullopt;
}

// 0 while an ECC is not allocated.
Port controller_base(const Machine& machine)
{
    return machine.model.controller == EmulationController::Emuctl
               ? machine.emuctl_base
               : kEccBases[machine.state.host.ecc_base % kEccBases.size()];
}

std::optional<unsigned> controller_offset(const Machine& machine, Port port)
{
    const Port base = controller_base(machine);
    const unsigned offset = offset_from(base, port);
    // Without the test for 0, an ECC that is not allocated would answer at the lowest ports of the
    // PC.
    return base != 0 && is_scan_port(offset) ? std::optional(offset) : std::nullopt;
}

std::uint8_t read_board_byte(const Machine& machine, Port port)
{
    const std::optional<unsigned> offset = host_offset(machine, port);
    return offset ? host_port_read(machine, *offset) : kFloatingBus;
}

void write_board_byte(Machine& machine, Port port, std::uint8_t value)
{
    if (const std::optional<unsigned> offset = host_offset(machine, port))
        host_port_write(machine, *offset, value);
}

// The controller takes bytes only at the pod switch and the reset port.
void write_controller_byte(Machine& machine, unsigned offset, std::uint8_t value)
{
    const bool pod_switch = offset == EMC_PORT_ONBOARD || offset == EMC_PORT_EXTERNAL;
    if (pod_switch && machine.model.controller == EmulationController::Emuctl)
        machine.state.host.external_pod = offset == EMC_PORT_EXTERNAL;
    else if (offset == EMC_PORT_RESET)
        scan_controller_write(machine, offset, value);
}

} // namespace

[[gnu::flatten]] std::uint8_t MachineBus::in8(Port port)
{
    // An empty optional is unequal to any offset, so a port outside the controller falls through
    // to the board. The other controller ports do so too: bytes are read from the controller only
    // at EMC_PORT_ONBOARD.
    const DspTurn turn(machine_, HostActivity::Polling, idle_polls_);
    if (controller_offset(machine_, port) == EMC_PORT_ONBOARD)
        return dsp_on_scan_path(machine_) ? kEmcOnboard : 0;
    return read_board_byte(machine_, port);
}

// A controller at 340h overlaps a board at 350h. Both then take a write, and the board answers a read.
[[gnu::flatten]] std::uint16_t MachineBus::in16(Port port)
{
    const DspTurn turn(machine_, HostActivity::Polling, idle_polls_);
    if (const std::optional<unsigned> offset = controller_offset(machine_, port);
        offset && !host_offset(machine_, port))
        return scan_controller_read(machine_, *offset);
    // A word is two byte ports, the low byte first: 34h here and 12h at the next port give 1234h.
    // A byte that the board does not answer reads as kFloatingBus.
    const std::uint8_t low = read_board_byte(machine_, port);
    return static_cast<std::uint16_t>(low | read_board_byte(machine_, port_at(port, 1)) << 8);
}

// Looking at a flag register takes two writes to the selector, so those are part of a poll.
[[gnu::flatten]] void MachineBus::out8(Port port, std::uint8_t value)
{
    const bool selects = offset_from(machine_.io_base, port) == PORT_FLAG_SELECT;
    const DspTurn turn(machine_, selects ? HostActivity::Polling : HostActivity::Working, idle_polls_);
    if (const std::optional<unsigned> offset = controller_offset(machine_, port))
        write_controller_byte(machine_, *offset, value);
    write_board_byte(machine_, port, value);
}

// So are the writes that page a window or refresh the scan controller's status.
[[gnu::flatten]] void MachineBus::out16(Port port, std::uint16_t value)
{
    const DspTurn turn(machine_, HostActivity::Polling, idle_polls_);
    if (const std::optional<unsigned> offset = controller_offset(machine_, port)) {
        scan_controller_write(machine_, *offset, value);
        if (!host_offset(machine_, port))
            return;
    }
    write_board_byte(machine_, port, static_cast<std::uint8_t>(value));
    write_board_byte(machine_, port_at(port, 1), static_cast<std::uint8_t>(value >> 8));
}

PortBank MachineBus::port_bank(Port base)
{
    // The bank's functions go straight to the controller, so they would miss a board that shares a
    // port with it. Such a base, one that is not the controller's, and 0 for an unallocated ECC
    // get the general bank, which is the base class's.
    if (base == 0 || base != controller_base(machine_) || board_shares_ports(base))
        return Bus::port_bank(base);
    controller_bank_.quiet = false;
    return {&controller_bank_,
            base,
            &scan_controller_bank_in16,
            &scan_controller_bank_out16,
            &scan_controller_bank_out_in16,
            &scan_controller_bank_fifo_words};
}

bool MachineBus::board_shares_ports(Port controller_base)
{
    // The answer depends on the controller's base and on the board's model and I/O base. The last
    // two are fixed for a Machine, so only a new controller base, as when an ECC is moved, calls
    // for another search.
    if (!shared_ports_ || shared_ports_->controller_base != controller_base) {
        bool shared = false;
        for (unsigned offset = 0; offset < kScanPortSpan; ++offset)
            shared = shared || (is_scan_port(offset) && host_offset(machine_, port_at(controller_base, offset)));
        shared_ports_ = {controller_base, shared};
    }
    return shared_ports_->shared;
}

// A host that waits reads the same few words over and over; one that reads on through memory is at work.
HostActivity MachineBus::activity_of_read(AdapterAddress address)
{
    if (!dsp_is_running(machine_) || contains(recent_reads_, address))
        return HostActivity::Polling;
    // The four latest new addresses are kept in a ring, and a hit does not move its entry. Reading
    // A, B, A, B counts as two pieces of work and then two polls, while a loop over five addresses
    // misses every time, because each has been overwritten when its turn comes again.
    recent_reads_[oldest_read_++ % recent_reads_.size()] = address;
    return HostActivity::Working;
}

template <typename Value>
Value MachineBus::read(AdapterAddress address)
{
    // A typed read is one block read, so it costs a single DspTurn whatever its width. The bytes
    // are then taken in the order of the PC's own memory.
    std::array<std::uint8_t, sizeof(Value)> bytes{};
    read_block(address, bytes);
    return std::bit_cast<Value>(bytes);
}

template <typename Value>
void MachineBus::write(AdapterAddress address, Value value)
{
    write_block(address, std::bit_cast<std::array<std::uint8_t, sizeof(Value)>>(value));
}

std::uint8_t MachineBus::read8(AdapterAddress address)
{
    return read<std::uint8_t>(address);
}

std::uint16_t MachineBus::read16(AdapterAddress address)
{
    return read<std::uint16_t>(address);
}

std::uint32_t MachineBus::read32(AdapterAddress address)
{
    return read<std::uint32_t>(address);
}

void MachineBus::read_block(AdapterAddress address, std::span<std::uint8_t> bytes)
{
    // The activity is worked out before the turn is constructed, so it is judged by the DSP's
    // state before this access. Only the first address of a block counts.
    const DspTurn turn(machine_, activity_of_read(address), idle_polls_);
    window_read(machine_, address, bytes);
}

void MachineBus::write8(AdapterAddress address, std::uint8_t value)
{
    write(address, value);
}

void MachineBus::write16(AdapterAddress address, std::uint16_t value)
{
    write(address, value);
}

void MachineBus::write32(AdapterAddress address, std::uint32_t value)
{
    write(address, value);
}

void MachineBus::write_block(AdapterAddress address, std::span<const std::uint8_t> bytes)
{
    const DspTurn turn(machine_, HostActivity::Working, idle_polls_);
    window_write(machine_, address, bytes);
}

} // namespace kaldran::sim
