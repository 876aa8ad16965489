#include "hardware/isa_config.h"

#include <algorithm>
#include <numeric>

namespace kaldran {
namespace {

// Rich in edges, because the echo of the first bits is what shows that the data line works.
constexpr std::array<std::uint8_t, 4> kMarker = {0xFF, 0x20, 0xA5, 0x5A};
constexpr std::size_t kNumberAt = kMarker.size();
constexpr std::size_t kFillerStep = 37;

} // namespace

IsaImage isa_config_image(unsigned number)
{
    IsaImage image{};
    std::ranges::copy(kMarker, image.begin());
    image[kNumberAt] = static_cast<std::uint8_t>(number);
    for (std::size_t at = kNumberAt + 1; at + 1 < image.size(); ++at)
        image[at] = static_cast<std::uint8_t>(at * kFillerStep + number);
    image.back() = static_cast<std::uint8_t>(0U - std::accumulate(image.begin(), image.end(), 0U));
    return image;
}

std::optional<unsigned> isa_image_config(std::span<const std::uint8_t, kIsaImageBytes> image)
{
    const unsigned number = image[kNumberAt];
    if (number >= kK30IsaConfigs.size() || !std::ranges::equal(image, isa_config_image(number)))
        return std::nullopt;
    return number;
}

} // namespace kaldran
