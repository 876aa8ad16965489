// The driver's request handlers, and the port accesses that they are made of. For this room only.
#pragma once

#include "debugger/target/scan/scan_driver.h"

namespace kaldran::debugger {

// The ports of one controller.
struct ControllerPorts {
    PortBank bank;

    ControllerPorts(Bus& bus, Port base) : bank(bus.port_bank(base)) {}
    explicit ControllerPorts(const PortBank& ports) : bank(ports) {}

    std::uint16_t read(unsigned port) const { return bank.read(port); }
    // Only the low 16 bits of the value reach the port, which write_pair relies on for its low
    // half.
    void write(unsigned port, unsigned value) const { bank.write(port, static_cast<std::uint16_t>(value)); }
    void command(ScanCommand word) const { write(SCANREG_COMMAND, static_cast<std::uint16_t>(word)); }
    void show(ScanReadback mode) const { write(SCANREG_MODE, static_cast<std::uint16_t>(mode)); }

    // The status ports show what was true at the last refresh.
    std::uint16_t read_fresh(unsigned port) const { return after(ScanCommand::RefreshStatus, port); }

    // The command, and then a read of the port.
    std::uint16_t after(ScanCommand word, unsigned port) const
    {
        return bank.write_then_read(SCANREG_COMMAND, static_cast<std::uint16_t>(word), port);
    }

    // The bits outside the mask are read back and written unchanged. The new bits are not masked,
    // so they must lie inside the mask: with 0x0F00 in the port, mask 0x0300 and bits 0x0100 the
    // port gets 0x0D00.
    void replace_bits(unsigned port, unsigned mask, unsigned bits) const { write(port, (read(port) & ~mask) | bits); }
    void switch_bits(unsigned port, unsigned mask, bool on) const { replace_bits(port, mask, on ? mask : 0); }

    void write_pair(unsigned low_port, std::uint32_t value) const
    {
        // 0x12345 puts 0x2345 into the low port and 0x0001 into the one two further on.
        write(low_port, value);
        write(low_port + 2, value >> kScanWordBits);
    }

    // False means that the controller was still busy when the time ran out, and a caller must not
    // start a shift then.
    [[nodiscard]] bool wait_until_idle() const { return wait_for(SCANREG_STATUS1, kStatusBusy, false); }

    // As scan_wait.
    [[nodiscard]] bool wait_for(ScanPorts port, std::uint16_t mask, bool want) const;
};

// Inside a request that holds the bus this takes the bank that scan_request stored. Outside one,
// as in scan_set_pin_mode, it asks the bus for a bank, so the device must be open or a null bus is
// dereferenced.
inline ControllerPorts ports_of(const ScanDevice& device)
{
    return device.held_ports ? ControllerPorts(*device.held_ports) : ControllerPorts(*device.bus, device.base);
}

// Whether `count` words from `offset` on lie inside the emulator memory.
inline bool in_memory(const ScanDevice& device, std::uint32_t offset, std::uint32_t count)
{
    // The sum is made in 64 bits, since offset 0xFFFFFFFF and count 2 would wrap to 1 in 32 and
    // pass. With 20000 words, offset 19990 takes a count of 10 but not of 11.
    return std::uint64_t{offset} + count <= device.memory.size();
}

// Makes no check of its own, so in_memory must have accepted the same offset and count. The span
// views the device's memory directly and is invalid once that vector is reallocated.
inline std::span<std::uint16_t> vector_at(ScanDevice& device, std::uint32_t offset, std::uint32_t count)
{
    return std::span(device.memory).subspan(offset, count);
}

// Put the answer of a request into its buffer.
[[nodiscard]] ScanStatus answer_word(ScanRequest& request, unsigned word);
// Both words must fit before either is written, so a buffer of one word is left as it was.
[[nodiscard]] ScanStatus answer_long(ScanRequest& request, std::uint32_t value);

void write_initial_settings(const ControllerPorts& ports);
void send_pre_shift(const ScanDevice& device);

// controller.cpp
ScanStatus scan_init(ScanDevice& device, ScanRequest& request);
ScanStatus scan_go(ScanDevice& device, ScanRequest& request);
ScanStatus scan_select(ScanDevice& device, ScanRequest& request);
ScanStatus scan_move_state(ScanDevice& device, ScanRequest& request);
ScanStatus scan_status(ScanDevice& device, ScanRequest& request);
ScanStatus scan_read_port(ScanDevice& device, ScanRequest& request);
ScanStatus scan_write_port(ScanDevice& device, ScanRequest& request);
ScanStatus scan_present(ScanDevice& device, ScanRequest& request);
ScanStatus scan_counter(ScanDevice& device, ScanRequest& request);

// shifting.cpp
ScanStatus scan_shift(ScanDevice& device, ScanRequest& request);
ScanStatus scan_shift_list(ScanDevice& device, ScanRequest& request);
ScanStatus scan_shift_host(ScanDevice& device, ScanRequest& request);

// emulator_memory.cpp
ScanStatus scan_upload(ScanDevice& device, ScanRequest& request);
ScanStatus scan_download(ScanDevice& device, ScanRequest& request);
ScanStatus scan_fill(ScanDevice& device, ScanRequest& request);
ScanStatus scan_copy(ScanDevice& device, ScanRequest& request);
ScanStatus scan_alloc(ScanDevice& device, ScanRequest& request);
ScanStatus scan_free(ScanDevice& device, ScanRequest& request);
ScanStatus scan_scatter_bits(ScanDevice& device, ScanRequest& request);
ScanStatus scan_compare(ScanDevice& device, ScanRequest& request);

// pins.cpp
ScanStatus scan_pin_set(ScanDevice& device, ScanRequest& request);
ScanStatus scan_pin_clear(ScanDevice& device, ScanRequest& request);
ScanStatus scan_pin_pulse(ScanDevice& device, ScanRequest& request);

} // namespace kaldran::debugger
