#include "debugger/target/scan/scan_driver.h"

#include "debugger/target/scan/handlers.h"
#include "platform/allocation.h"
#include "platform/clock.h"

#include <array>

namespace kaldran::debugger {
namespace {

constexpr std::uint16_t kRevisionWithOwnMemory = 2;

constexpr int kQuickPolls = 500;
constexpr std::uint32_t kWaitTicks = 19; // a second

ScanStatus scan_unassigned(ScanDevice& /*device*/, ScanRequest& /*request*/)
{
    return ScanStatus::Unassigned;
}

struct ScanHandler {
    ScanStatus (*handle)(ScanDevice&, ScanRequest&) = scan_unassigned;
    bool uses_ports = false; // the others work on the emulator memory or the request alone
};

using ScanDriver = std::array<ScanHandler, 28>;

constexpr ScanDriver kHandlers = [] {
    ScanDriver table{};
    table[SCAN_INIT] = {scan_init, true};
    table[SCAN_SHIFT] = {scan_shift, true};
    table[SCAN_GO] = {scan_go, true};
    table[SCAN_SELECT] = {scan_select, true};
    table[SCAN_MOVE_STATE] = {scan_move_state, true};
    table[SCAN_STATUS] = {scan_status, true};
    table[SCAN_READ_PORT] = {scan_read_port, true};
    table[SCAN_WRITE_PORT] = {scan_write_port, true};
    table[SCAN_UPLOAD] = {scan_upload};
    table[SCAN_DOWNLOAD] = {scan_download};
    table[SCAN_FILL] = {scan_fill};
    table[SCAN_COPY] = {scan_copy};
    table[SCAN_ALLOC] = {scan_alloc};
    table[SCAN_FREE] = {scan_free};
    table[SCAN_SCATTER_BITS] = {scan_scatter_bits};
    table[SCAN_COMPARE] = {scan_compare};
    table[SCAN_SHIFT_LIST] = {scan_shift_list, true};
    table[SCAN_PIN_SET] = {scan_pin_set, true};
    table[SCAN_PIN_CLEAR] = {scan_pin_clear, true};
    table[SCAN_PIN_PULSE] = {scan_pin_pulse, true};
    table[SCAN_PRESENT] = {scan_present};
    table[SCAN_COUNTER] = {scan_counter, true};
    table[SCAN_SHIFT_HOST] = {scan_shift_host, true};
    return table;
}();

std::uint32_t ticks_since(std::uint32_t start)
{
    return (bios_ticks() + kTicksPerDay - start) % kTicksPerDay;
}

} // namespace

// The controller is one card, which one program drives at a time: another program's set-up in the middle of a shift
// would spoil it. So it is claimed before its first port is touched and kept until it is closed.
ScanStatus scan_open(ScanDevice& device, Bus& bus, Port base)
{
    if (device.is_open())
        return device.bus == &bus && device.base == base ? ScanStatus::AlreadyOpen : ScanStatus::NoFreeDevice;
    if (!bus.claim(base))
        return ScanStatus::NoFreeDevice;
    const BusHold hold(bus);
    if (scan_read_revision(hold.bus(), base) == kRevisionWithOwnMemory ||
        !try_allocating([&] { device.memory.resize(kEmulatorMemoryWords); })) {
        bus.release(base);
        return ScanStatus::NoMemory;
    }
    device.bus = &bus;
    device.base = base;
    write_initial_settings({hold.bus(), base});
    return ScanStatus::Ok;
}

ScanStatus scan_close(ScanDevice& device, std::uint16_t handle)
{
    if (handle != kScanHandle || !device.is_open())
        return ScanStatus::CloseOfClosed;
    device.bus->release(device.base);
    device = {};
    return ScanStatus::Ok;
}

// A request is many port accesses, and no other program may come between them. The emulator memory is this
// program's own, so a request that works on it alone leaves the bus to the others.
ScanStatus scan_request(ScanDevice& device, ScanCode code, ScanRequest& request)
{
    if (code >= kHandlers.size())
        return ScanStatus::BadRequest;
    if (request.handle != kScanHandle || !device.is_open())
        return ScanStatus::NotOpen;
    const ScanHandler& handler = kHandlers[code];
    if (!handler.uses_ports)
        return handler.handle(device, request);
    const BusHold hold(*device.bus);
    device.held_ports = hold.bus().port_bank(device.base);
    const ScanStatus status = handler.handle(device, request);
    device.held_ports.reset();
    return status;
}

std::uint16_t scan_read_revision(Bus& bus, Port base)
{
    const ControllerPorts ports{bus, base};
    const std::uint16_t mode = ports.read(SCANREG_MODE);
    ports.show(ScanReadback::Revision);
    const std::uint16_t revision = ports.read(SCANREG_REVISION) & kRevisionMask;
    ports.write(SCANREG_MODE, mode);
    return revision;
}

bool scan_wait(Bus& bus, Port base, ScanPorts port, std::uint16_t mask, bool want)
{
    return ControllerPorts(bus, base).wait_for(port, mask, want);
}

// Nearly every wait is over at once, so the clock is consulted only after the quick polls.
bool ControllerPorts::wait_for(ScanPorts port, std::uint16_t mask, bool want) const
{
    const auto arrived = [&] { return ((read_fresh(port) & mask) != 0) == want; };

    for (int poll = 0; poll < kQuickPolls; ++poll) {
        if (arrived())
            return true;
    }
    for (const std::uint32_t start = bios_ticks(); ticks_since(start) < kWaitTicks;) {
        if (arrived())
            return true;
    }
    return arrived();
}

ScanStatus answer_word(ScanRequest& request, unsigned word)
{
    if (request.buffer.empty())
        return ScanStatus::BadRequest;
    request.buffer[0] = static_cast<std::uint16_t>(word);
    return ScanStatus::Ok;
}

ScanStatus answer_long(ScanRequest& request, std::uint32_t value)
{
    if (request.buffer.size() < 2)
        return ScanStatus::BadRequest;
    request.buffer[1] = static_cast<std::uint16_t>(value >> kScanWordBits);
    return answer_word(request, value);
}

} // namespace kaldran::debugger
