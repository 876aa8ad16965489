// The six personalities of the KALDRAN-30's programmable ISA interface, and the bit streams that load them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kaldran {

struct K30IsaConfig {
    std::string_view text;
    std::uint16_t smp_size; // bytes in each SMP window
    std::uint16_t smp_count;
};

// By configuration number.
inline constexpr std::array<K30IsaConfig, 6> kK30IsaConfigs = {{
    {"1xSMP @32KB {K31 rev.1A/1B compatible}", 0x8000, 1},
    {"1xSMP @32KB {K31 rev.1C compatible}", 0x8000, 1},
    {"1xSMP @32KB", 0x8000, 1},
    {"1xSMP @16KB", 0x4000, 1},
    {"2xSMP @16KB", 0x4000, 2},
    {"2xSMP @8KB", 0x2000, 2},
}};

// In this configuration status and requests go through FLAG_K31_STATUS.
constexpr int kK31StatusConfig = 0;

// An image is a marker, the configuration number, filler, and a last byte that makes the sum of all bytes 0. It is
// sent from its first byte on, the most significant bit of each byte first.
constexpr std::size_t kIsaImageBytes = 2778;
using IsaImage = std::array<std::uint8_t, kIsaImageBytes>;

// The number must be an index of kK30IsaConfigs.
IsaImage isa_config_image(unsigned number);

// The configuration that an image loads; nothing for a damaged one.
std::optional<unsigned> isa_image_config(std::span<const std::uint8_t, kIsaImageBytes> image);

} // namespace kaldran
