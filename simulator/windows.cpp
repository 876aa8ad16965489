#include "simulator/windows.h"

#include "simulator/isa_device.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

namespace kaldran::sim {
namespace {

// A window shows the bytes of a word in the PC's order, so they are copied as they lie in memory.
static_assert(std::endian::native == std::endian::little);

// No window, page or SB area begins or ends inside a block of this many bytes.
constexpr std::uint32_t kBlockBytes = 0x2000;

// From this size on a write is worth a call to the system.
constexpr std::uint32_t kBulkBytes = 0x1000;

constexpr std::uint32_t kParagraphBytes = segment_address(1).value;

// How long an access waits for the DSP to release MLOCK.
constexpr unsigned kMemoryLockPatience = 64;

// A stretch of the adapter area and the memory that it shows. Segment 0 is a window that is off.
struct Window {
    std::uint16_t segment = 0;
    std::uint32_t size = 0;
    ByteAddress shown;

    std::uint32_t offset_of(AdapterAddress address) const { return address.value - segment_address(segment).value; }
    bool holds(AdapterAddress address) const { return segment != 0 && offset_of(address) < size; }
    ByteAddress place_of(AdapterAddress address) const { return shown + offset_of(address); }
};

// Of two windows side by side, the one that may hold the address.
Window k30_smp_window(const Machine& machine, AdapterAddress address)
{
    const K30IsaConfig* config = isa_device_config(machine.state.isa);
    if (!config)
        return {};
    const HostInterfaceState& host = machine.state.host;
    const auto regions = machine.model.k30->smp_regions;
    const std::uint32_t size = config->smp_size;
    const Window first{regions[host.smp_base % regions.size()].segment, size, ByteAddress(host.page_mappers[0] * size)};
    if (config->smp_count == 1 || first.segment == 0 || first.holds(address))
        return first;
    return {static_cast<std::uint16_t>(first.segment + size / kParagraphBytes), size,
            ByteAddress(host.page_mappers[1] * size)};
}

Window smp_window(const Machine& machine, AdapterAddress address)
{
    if (machine.model.k30)
        return k30_smp_window(machine, address);
    const HostInterfaceState& host = machine.state.host;
    const std::uint32_t page = host.page_mappers[0] & machine.model.page_mask;
    return {kSmpSegments[host.smp_base % kSmpSegments.size()], kSmpWindowSize, ByteAddress(page * kSmpWindowSize)};
}

Window dpram_window(const Machine& machine)
{
    const K30Revision* revision = machine.model.k30;
    if (!revision)
        return {};
    const std::uint8_t base = machine.state.host.dpram_base;
    const ByteAddress start = to_byte_address(kDpramStart);
    if (revision->dpram_paged() && (base & kDpramSinglePage) != 0)
        return {kSmpSegments[base & kDpramSinglePageIndex], kDpramSinglePageSize, start};
    const bool second_page = revision->dpram_paged() && (base & kDpramPage0) == 0;
    return {revision->dpram_segments[base & kDpramDualPageIndex], kDpramPageSize,
            second_page ? start + kDpramPageSize : start};
}

// Asks for the system bus on the host's behalf. A refusal sets SB Error.
[[nodiscard]] bool request_system_bus(Machine& machine, ByteAddress address)
{
    HostInterfaceState& host = machine.state.host;
    const StoredFlag& locked = machine.state.dsp.signals.memory_lock;
    for (unsigned waited = 0; locked && waited < kMemoryLockPatience; ++waited)
        dsp_advance(machine, 1);
    if (locked || !in_sb_areas(machine.model.sb_areas, to_word_address(address))) [[unlikely]] {
        host.sb_error = true;
        return false;
    }
    if ((host.control & CTL_LOCK) != 0)
        host.sb_acknowledge = true;
    return true;
}

// The memory that answers at an adapter address, as far as the end of its block.
std::optional<ByteAddress> reach(Machine& machine, AdapterAddress address)
{
    if (const Window dpram = dpram_window(machine); dpram.holds(address))
        return dpram.place_of(address);
    const Window smp = smp_window(machine, address);
    if (!smp.holds(address) || !request_system_bus(machine, smp.place_of(address)))
        return std::nullopt;
    return smp.place_of(address);
}

std::uint8_t* memory_at(const Machine& machine, ByteAddress place)
{
    return reinterpret_cast<std::uint8_t*>(machine.state.memory.data()) + place.value;
}

// Most accesses are a word or half of one, for which calling the library would take longer than all the rest.
void copy_bytes(std::uint8_t* to, const std::uint8_t* from, std::uint32_t count)
{
    if (count == sizeof(std::uint32_t))
        std::memcpy(to, from, sizeof(std::uint32_t));
    else if (count == sizeof(std::uint16_t))
        std::memcpy(to, from, sizeof(std::uint16_t));
    else
        std::copy_n(from, count, to);
}

void store_bytes(const Machine& machine, ByteAddress place, std::span<const std::uint8_t> bytes)
{
    std::uint8_t* to = memory_at(machine, place);
    if (bytes.size() < kBulkBytes || !machine.bulk_copy || !machine.bulk_copy(to, bytes))
        copy_bytes(to, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

bool touches(const Machine& machine, ByteAddress place, std::uint32_t count, WordAddress request_word)
{
    if (!machine.model.k30)
        return false;
    const WordAddress word = dpram_address(*machine.model.k30, request_word);
    return to_word_address(place) <= word && word <= to_word_address(place + (count - 1));
}

std::uint32_t bytes_in_block(AdapterAddress address, std::size_t wanted)
{
    return static_cast<std::uint32_t>(std::min<std::size_t>(wanted, kBlockBytes - address.value % kBlockBytes));
}

} // namespace

[[gnu::flatten]] void window_read(Machine& machine, AdapterAddress address, std::span<std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const std::uint32_t count = bytes_in_block(address, bytes.size());
        if (const std::optional<ByteAddress> place = reach(machine, address)) {
            copy_bytes(bytes.data(), memory_at(machine, *place), count);
            if (touches(machine, *place, count, DPRAM_DSP_RQ_WORD))
                machine.state.dsp.signals.doorbell_rung = false;
        } else {
            std::ranges::fill(bytes.first(count), kFloatingBus);
        }
        address = address + count;
        bytes = bytes.subspan(count);
    }
}

[[gnu::flatten]] void window_write(Machine& machine, AdapterAddress address, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const std::uint32_t count = bytes_in_block(address, bytes.size());
        if (const std::optional<ByteAddress> place = reach(machine, address)) {
            store_bytes(machine, *place, bytes.first(count));
            if (touches(machine, *place, count, DPRAM_HOST_RQ_WORD))
                machine.state.dsp.registers[kRegIf] |= kIfDpramRequest;
        }
        address = address + count;
        bytes = bytes.subspan(count);
    }
}

} // namespace kaldran::sim
