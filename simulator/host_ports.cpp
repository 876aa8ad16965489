/*
 * Answers the host's byte accesses to the board's I/O ports, working on the machine's shared
 * state. A control write settles who has the system bus and whether the DSP is in reset. Flag
 * registers take two steps: the host writes a selector, which stays in force, and then reads or
 * writes the data port. The selector and the board model together decide what that data port
 * reaches. The remaining offsets are the single bytes of two 16-bit page mappers.
 */
#include "simulator/host_ports.h"

#include "simulator/isa_device.h"

namespace kaldran::sim {
namespace {

constexpr std::uint8_t kSerialNumber = 0x17;

void write_control(Machine& machine, std::uint8_t value)
{
    HostInterfaceState& host = machine.state.host;
    // Kept whole, so a read of the port returns exactly what was written, whatever the bits below
    // bring about.
    host.control = value;

    // GLOCK takes the system bus at once; LOCK keeps it after the next window access.
    host.sb_acknowledge = (value & CTL_GLOCK) != 0 || (host.sb_acknowledge && (value & CTL_LOCK) != 0);

    // There are three outcomes: the run pattern releases the DSP, the emulator's pattern leaves
    // its reset as it is, and any other pattern asserts reset. Which bits count depends on the
    // model.
    const unsigned reset_bits = value & (machine.model.k30 ? CTL_RESET : kControlRun);
    if (reset_bits == kControlRun)
        dsp_release_reset(machine);
    else if (reset_bits != kControlResetByEmulator)
        dsp_assert_reset(machine);
}

// Within the range only the upper digit counts, so selectors that differ in the lower digit act
// alike.
bool selects_sys_status(std::uint8_t selector)
{
    return selector == FLAG_K31_STATUS ||
           (selector >= FLAG_SYS_STATUS && (selector & kFlagGroupMask) <= FLAG_CLR_SB_ERROR);
}

std::uint8_t bit_if(bool set, std::uint8_t bit)
{
    return set ? bit : 0;
}

std::uint8_t sys_status(const Machine& machine)
{
    const MachineState& state = machine.state;
    return bit_if(state.host.sb_acknowledge, SYS_SB_ACK) | bit_if(state.host.sb_error, SYS_SB_ERROR) |
           bit_if(state.dsp.signals.acknowledged, SYS_DSP_RQ) | bit_if(state.dsp.signals.doorbell_rung, SYS_DPRAM_RQ);
}

std::uint8_t dsp_status(const MachineState& state)
{
    // The reset bit reads 1 while the DSP is out of reset and 0 while it is held there.
    return bit_if(state.dsp.signals.memory_lock, kDspStatusMlock) |
           bit_if(state.dsp_mode != DspMode::Reset, kDspStatusMreset);
}

// The upper digit of `command` names the request, as a selector or as the data written to FLAG_K31_STATUS.
void perform_request(MachineState& state, std::uint8_t command)
{
    switch (command & kFlagGroupMask) {
    case FLAG_SYS_STATUS:
        // Setting a bit that is already set changes nothing, so requests made before the DSP
        // clears it merge into one.
        state.dsp.registers[kRegIf] |= kIfHostRequest;
        break;
    case FLAG_CLR_DSP_RQ:
        state.dsp.signals.acknowledged = false;
        break;
    case FLAG_CLR_SB_ERROR:
        state.host.sb_error = false;
        break;
    default:
        break;
    }
}

// A flag register that only keeps what is written to it.
struct StoredRegister {
    // Null when the selector names no such register on this model; the caller then tries its other
    // cases.
    std::uint8_t* byte = nullptr;
    // The bits that a write keeps; the others are stored as 0 and read back so.
    std::uint8_t bits = 0xFF;
};

StoredRegister stored_register(const BoardModel& model, HostInterfaceState& host)
{
    if (host.selector == FLAG_SMP_BASE)
        return {&host.smp_base};
    if (host.selector == FLAG_DPRAM_BASE && model.k30)
        return {&host.dpram_base, static_cast<std::uint8_t>(~kDpramUnusedBits)};
    if (host.selector == FLAG_ECC_BASE && model.controller == EmulationController::Ecc)
        return {&host.ecc_base};
    if (host.selector == FLAG_COMPAT && model.has_compatibility)
        return {&host.compatibility};
    return {};
}

std::uint8_t read_flag(const Machine& machine)
{
    const std::uint8_t selector = machine.state.host.selector;
    // The selectors that clear something also read as the status, and reading them clears nothing;
    // only a write performs the request.
    if (selects_sys_status(selector))
        return sys_status(machine);
    if (const StoredRegister stored = stored_register(machine.model, machine.state.host); stored.byte)
        return *stored.byte;
    switch (selector) {
    case FLAG_DSP_STATUS:
        return machine.model.has_dsp_status ? dsp_status(machine.state) : 0;
    case FLAG_ICFG_CTRL:
        return machine.model.k30 ? isa_device_status(machine.state.isa) : 0;
    case FLAG_DEVICE_ID0:
        return kSerialNumber;
    case FLAG_DEVICE_ID1:
        return machine.model.device_id;
    default:
        return 0;
    }
}

void write_flag(Machine& machine, std::uint8_t value)
{
    MachineState& state = machine.state;
    const std::uint8_t selector = state.host.selector;
    if (selects_sys_status(selector))
        perform_request(state, selector == FLAG_K31_STATUS ? value : selector);
    else if (const StoredRegister stored = stored_register(machine.model, state.host); stored.byte)
        *stored.byte = value & stored.bits;
    else if (selector == FLAG_ICFG_CTRL && machine.model.k30)
        isa_device_write_control(state.isa, value);
    else if (selector == FLAG_ICFG_DATA && machine.model.k30)
        isa_device_write_bit(state.isa, (value & 1) != 0);
}

std::uint16_t& page_mapper_at(HostInterfaceState& host, unsigned offset)
{
    return host.page_mappers[offset < PORT_SBPM1 ? 0 : 1];
}

unsigned byte_shift(unsigned offset)
{
    // An even offset is the low byte and an odd one the high byte, with a shift of 8.
    return offset % 2 * 8;
}

} // namespace

std::uint8_t host_port_read(const Machine& machine, unsigned offset)
{
    HostInterfaceState& host = machine.state.host;
    switch (offset) {
    case PORT_CONTROL:
        return host.control;
    case PORT_FLAG_DATA:
        return read_flag(machine);
    case PORT_FLAG_SELECT:
        return host.selector;
    default:
        return static_cast<std::uint8_t>(page_mapper_at(host, offset) >> byte_shift(offset));
    }
}

void host_port_write(Machine& machine, unsigned offset, std::uint8_t value)
{
    HostInterfaceState& host = machine.state.host;
    switch (offset) {
    case PORT_CONTROL:
        return write_control(machine, value);
    case PORT_FLAG_DATA:
        return write_flag(machine, value);
    case PORT_FLAG_SELECT:
        host.selector = value;
        return;
    default:
        std::uint16_t& page = page_mapper_at(host, offset);
        // Replaces one byte and keeps the other: 0x12 written at an odd offset turns page 0x3456
        // into 0x1256. Between the two writes of a new page number, the mapper holds a mixture of
        // old and new.
        page = static_cast<std::uint16_t>((page & ~(0xFF << byte_shift(offset))) | value << byte_shift(offset));
    }
}

} // namespace kaldran::sim
