/*
 * Turns raw port access into the operations that the board layers share: changing part of CONTROL,
 * loading a page mapper, and reaching registers that sit behind one selector port and one data
 * port. A flag operation saves the selector, selects its register, uses the data port and selects
 * the saved register again. The selector is shared state, so nothing else may move it between a
 * select and the data access that follows. The table functions store a segment or I/O base as its
 * index and keep the caller's copy in step.
 */
#include "boards/access/host_interface.h"

#include <algorithm>

namespace kaldran::boards {

void control_set(const HostInterface& host, std::uint8_t field, std::uint8_t value)
{
    // Bits of `value` outside `field` are dropped: CONTROL 0xA5 with field 0x0F and value 0x3C
    // becomes 0xAC.
    host.out8(PORT_CONTROL, static_cast<std::uint8_t>((host.in8(PORT_CONTROL) & ~field) | (value & field)));
}

BoardStatus mapper_load(const HostInterface& host, BoardPorts mapper, std::uint16_t page, std::uint16_t decoded)
{
    host.out16(mapper, page);
    // Only the value read is masked, so a page with a bit outside `decoded` fails: 0x102 under
    // mask 0xFF can never compare equal.
    return (host.in16(mapper) & decoded) == page ? BRD_OK : BRD_E_HARDWARE;
}

BoardStatus flag_select(const HostInterface& host, std::uint8_t selector)
{
    host.out8(PORT_FLAG_SELECT, selector);
    return host.in8(PORT_FLAG_SELECT) == selector ? BRD_OK : BRD_E_HARDWARE;
}

BoardResult<std::uint8_t> flag_read(const HostInterface& host, std::uint8_t selector)
{
    const std::uint8_t saved = host.in8(PORT_FLAG_SELECT);
    if (!ok(flag_select(host, selector)))
        return BRD_E_HARDWARE;
    const std::uint8_t value = host.in8(PORT_FLAG_DATA);
    if (!ok(flag_select(host, saved)))
        return BRD_E_HARDWARE;
    return value;
}

BoardStatus flag_write(const HostInterface& host, std::uint8_t selector, std::uint8_t value)
{
    const std::uint8_t saved = host.in8(PORT_FLAG_SELECT);
    if (!ok(flag_select(host, selector)))
        return BRD_E_HARDWARE;
    host.out8(PORT_FLAG_DATA, value);
    if (host.in8(PORT_FLAG_DATA) != value)
        return BRD_E_HARDWARE;
    return flag_select(host, saved);
}

// These registers store nothing, so there is nothing to read back.
BoardStatus flag_signal(const HostInterface& host, HostSignal signal)
{
    const std::uint8_t saved = host.in8(PORT_FLAG_SELECT);
    host.out8(PORT_FLAG_SELECT, static_cast<std::uint8_t>(signal));
    host.out8(PORT_FLAG_DATA, 0);
    return flag_select(host, saved);
}

BoardResult<DeviceId> flag_read_device_id(const HostInterface& host)
{
    const std::uint8_t saved = host.in8(PORT_FLAG_SELECT);
    DeviceId id;
    if (!ok(flag_select(host, FLAG_DEVICE_ID0)))
        return BRD_E_HARDWARE;
    id.serial = host.in8(PORT_FLAG_DATA);
    if (!ok(flag_select(host, FLAG_DEVICE_ID1)))
        return BRD_E_HARDWARE;
    id.type = host.in8(PORT_FLAG_DATA);
    if (!ok(flag_select(host, saved)))
        return BRD_E_HARDWARE;
    return id;
}

BoardResult<std::uint8_t> flag_bits(BoardResult<std::uint8_t> read, std::uint8_t mask)
{
    // Masking a failed read is harmless, since its status is left alone.
    read.value &= mask;
    return read;
}

BoardResult<bool> flag_bit(BoardResult<std::uint8_t> read, std::uint8_t bit)
{
    if (!ok(read))
        return read.status;
    return (read.value & bit) != 0;
}

std::optional<std::uint8_t> table_index(std::span<const std::uint16_t> table, std::uint16_t entry)
{
    const auto found = std::ranges::find(table, entry);
    if (found == table.end())
        return std::nullopt;
    // The cast keeps the index whole for tables of up to 256 entries.
    return static_cast<std::uint8_t>(found - table.begin());
}

BoardStatus flag_write_entry(const HostInterface& host, std::uint8_t selector, std::span<const std::uint16_t> table,
                             std::uint16_t entry, std::uint16_t& shadow)
{
    const std::optional<std::uint8_t> index = table_index(table, entry);
    if (!index)
        return BRD_E_PARAM;
    const BoardStatus written = flag_write(host, selector, *index);
    if (ok(written))
        shadow = entry;
    return written;
}

BoardResult<std::uint16_t> flag_read_entry(const HostInterface& host, std::uint8_t selector,
                                           std::span<const std::uint16_t> table)
{
    const BoardResult<std::uint8_t> index = flag_read(host, selector);
    // The register can hold any byte, so the index is checked before it reaches the table.
    if (!ok(index) || index.value >= table.size())
        return BRD_E_HARDWARE;
    return table[index.value];
}

} // namespace kaldran::boards
