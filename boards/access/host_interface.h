// What all boards have in common: their ports, and the protocol that reaches the flag registers.
//
// The flag selector belongs to the board, and other programs rely on it, so every flag operation puts back the
// selector it found. A selector or value that does not read back is BRD_E_HARDWARE, and the selector then stays as it
// is.
#pragma once

#include "boards/access/status.h"
#include "hardware/board_registers.h"
#include "hardware/board_tables.h"
#include "platform/bus.h"

#include <cstdint>
#include <optional>
#include <span>

namespace kaldran::boards {

// A board's ports. The state of each board layer begins with one.
struct HostInterface {
    Bus& bus;
    Port io_base = kDefaultIoBase;

    std::uint8_t in8(BoardPorts port) const { return bus.in8(port_at(io_base, port)); }
    std::uint16_t in16(BoardPorts port) const { return bus.in16(port_at(io_base, port)); }
    void out8(BoardPorts port, std::uint8_t value) const { bus.out8(port_at(io_base, port), value); }
    void out16(BoardPorts port, std::uint16_t value) const { bus.out16(port_at(io_base, port), value); }
};

// A place in one of a board's memory windows.
struct FarPointer {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;

    constexpr bool operator==(const FarPointer&) const = default;
    constexpr AdapterAddress address() const { return segment_address(segment, offset); }
};

// Where a byte of the system bus appears once its page is in the page mapper.
struct SbLocation {
    std::uint16_t page = 0;
    FarPointer pointer;

    constexpr bool operator==(const SbLocation&) const = default;
};

// On a board with one 32 KB window, which lies at `segment`.
constexpr SbLocation smp_location(std::uint16_t segment, ByteAddress address)
{
    return {static_cast<std::uint16_t>(address.value / kSmpWindowSize),
            {segment, static_cast<std::uint16_t>(address.value % kSmpWindowSize)}};
}

struct DeviceId {
    std::uint8_t serial = 0; // ID#0
    std::uint8_t type = 0;   // ID#1
};

// The flag registers that act when they are written.
enum class HostSignal : std::uint8_t {
    HostRequest = FLAG_SYS_STATUS,
    ClearDspRequest = FLAG_CLR_DSP_RQ,
    ClearSbError = FLAG_CLR_SB_ERROR,
};

// Gives one field of CONTROL the bits of `value` and keeps the others.
void control_set(const HostInterface& host, std::uint8_t field, std::uint8_t value);

// Puts a page into a page mapper, which must read back with the bits that it decodes.
[[nodiscard]] BoardStatus mapper_load(const HostInterface& host, BoardPorts mapper, std::uint16_t page,
                                      std::uint16_t decoded = 0xFFFF);

// Selects a flag register and leaves it selected.
[[nodiscard]] BoardStatus flag_select(const HostInterface& host, std::uint8_t selector);

BoardResult<std::uint8_t> flag_read(const HostInterface& host, std::uint8_t selector);
[[nodiscard]] BoardStatus flag_write(const HostInterface& host, std::uint8_t selector, std::uint8_t value);
[[nodiscard]] BoardStatus flag_signal(const HostInterface& host, HostSignal signal);
BoardResult<DeviceId> flag_read_device_id(const HostInterface& host);

// Some bits of a register that has been read, or whether one is set. A failure passes through.
BoardResult<std::uint8_t> flag_bits(BoardResult<std::uint8_t> read, std::uint8_t mask);
BoardResult<bool> flag_bit(BoardResult<std::uint8_t> read, std::uint8_t bit);

// The first place of an entry in a table of segments or I/O bases, as a flag register holds it.
std::optional<std::uint8_t> table_index(std::span<const std::uint16_t> table, std::uint16_t entry);

// Writes the entry's index to the register, and then the entry to `shadow`. BRD_E_PARAM if the table lacks it.
[[nodiscard]] BoardStatus flag_write_entry(const HostInterface& host, std::uint8_t selector,
                                           std::span<const std::uint16_t> table, std::uint16_t entry,
                                           std::uint16_t& shadow);

// The entry whose index the register holds. An index beyond the table is BRD_E_HARDWARE.
BoardResult<std::uint16_t> flag_read_entry(const HostInterface& host, std::uint8_t selector,
                                           std::span<const std::uint16_t> table);

} // namespace kaldran::boards
