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

// How long an access waits for the DSP to release MLOCK.
constexpr unsigned kMemoryLockPatience = 64;

// The place of an address in a window, if the window is on and holds it.
std::optional<std::uint32_t> offset_in(AdapterAddress address, std::uint16_t segment, std::uint32_t size)
{
    const std::uint32_t offset = address.value - segment_address(segment).value;
    return segment != 0 && offset < size ? std::optional(offset) : std::nullopt;
}

std::optional<ByteAddress> through_k30_smp(const Machine& machine, AdapterAddress address)
{
    const K30IsaConfig* config = isa_device_config(machine.state.isa);
    if (!config)
        return std::nullopt;
    const HostInterfaceState& host = machine.state.host;
    const auto regions = machine.model.k30->smp_regions;
    const std::uint32_t size = config->smp_size;
    const auto offset = offset_in(address, regions[host.smp_base % regions.size()].segment, size * config->smp_count);
    if (!offset)
        return std::nullopt;
    return ByteAddress(host.page_mappers[*offset < size ? 0 : 1] * size + *offset % size);
}

std::optional<ByteAddress> through_smp(const Machine& machine, AdapterAddress address)
{
    if (machine.model.k30)
        return through_k30_smp(machine, address);
    const HostInterfaceState& host = machine.state.host;
    const auto offset = offset_in(address, kSmpSegments[host.smp_base % kSmpSegments.size()], kSmpWindowSize);
    if (!offset)
        return std::nullopt;
    return ByteAddress((host.page_mappers[0] & machine.model.page_mask) * kSmpWindowSize + *offset);
}

std::optional<ByteAddress> through_dpram(const Machine& machine, AdapterAddress address)
{
    const K30Revision* revision = machine.model.k30;
    if (!revision)
        return std::nullopt;
    const std::uint8_t base = machine.state.host.dpram_base;
    const bool single_page = revision->dpram_paged() && (base & kDpramSinglePage) != 0;
    const bool second_page = revision->dpram_paged() && !single_page && (base & kDpramPage0) == 0;
    const auto offset = single_page
                            ? offset_in(address, kSmpSegments[base & kDpramSinglePageIndex], kDpramSinglePageSize)
                            : offset_in(address, revision->dpram_segments[base & kDpramDualPageIndex], kDpramPageSize);
    if (!offset)
        return std::nullopt;
    return to_byte_address(kDpramStart) + (second_page ? kDpramPageSize : 0) + *offset;
}

// Asks for the system bus on the host's behalf. A refusal sets SB Error.
[[nodiscard]] bool request_system_bus(Machine& machine, ByteAddress address)
{
    HostInterfaceState& host = machine.state.host;
    const StoredFlag& locked = machine.state.dsp.signals.memory_lock;
    for (unsigned waited = 0; locked && waited < kMemoryLockPatience; ++waited)
        dsp_advance(machine, 1);
    if (locked || !in_sb_areas(machine.model.sb_areas, to_word_address(address))) {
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
    if (const std::optional<ByteAddress> place = through_dpram(machine, address))
        return place;
    const std::optional<ByteAddress> place = through_smp(machine, address);
    return place && request_system_bus(machine, *place) ? place : std::nullopt;
}

std::uint8_t* memory_at(const Machine& machine, ByteAddress place)
{
    return reinterpret_cast<std::uint8_t*>(machine.state.memory.data()) + place.value;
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
            std::memmove(bytes.data(), memory_at(machine, *place), count);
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
            std::memmove(memory_at(machine, *place), bytes.data(), count);
            if (touches(machine, *place, count, DPRAM_HOST_RQ_WORD))
                machine.state.dsp.registers[kRegIf] |= kIfDpramRequest;
        }
        address = address + count;
        bytes = bytes.subspan(count);
    }
}

} // namespace kaldran::sim
