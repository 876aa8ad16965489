/*
 * Takes a configuration image in bit by bit and, when the last bit is in, has isa_image_config say
 * which entry of kK30IsaConfigs it selects. The caller sets both control bits, writes the bits,
 * then reads the status, where kIcfgDone shows that an entry was found.
 */
#include "simulator/isa_device.h"

#include "hardware/board_registers.h"
#include "platform/bytes.h"

namespace kaldran::sim {
namespace {

constexpr std::uint32_t kImageBits = kIsaImageBytes * kBitsPerByte;

} // namespace

std::uint8_t isa_device_status(const IsaDeviceState& device)
{
    const unsigned done = isa_device_config(device) ? kIcfgDone : 0;
    return static_cast<std::uint8_t>((device.control & kIcfgControl) | done | (device.echo ? kIcfgEcho : 0));
}

void isa_device_write_control(IsaDeviceState& device, std::uint8_t value)
{
    device.control = value & kIcfgControl;
    if (device.control == 0) {
        device.configured = false;
        device.bit_count = 0;
    }
}

void isa_device_write_bit(IsaDeviceState& device, bool bit)
{
    device.echo = device.last_bit;
    device.last_bit = bit;
    if (device.control != kIcfgControl || device.bit_count >= kImageBits)
        return;

    // Bits enter at the low end, so the first of eight becomes the top one: a 1 and seven 0s give
    // 80h. Eight shifts also push out what an earlier download left here.
    std::uint8_t& byte = device.image[device.bit_count / kBitsPerByte];
    byte = static_cast<std::uint8_t>(byte << 1 | (bit ? 1 : 0));
    if (++device.bit_count < kImageBits)
        return;
    if (const std::optional<unsigned> number = isa_image_config(device.image)) {
        device.configuration = static_cast<std::uint8_t>(*number);
        device.configured = true;
    }
}

const K30IsaConfig* isa_device_config(const IsaDeviceState& device)
{
    if (!device.configured || device.configuration >= kK30IsaConfigs.size())
        return nullptr;
    return &kK30IsaConfigs[device.configuration];
}

} // namespace kaldran::sim
