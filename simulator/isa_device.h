// The programmable device that forms the ISA interface of a KALDRAN-30. It is empty at power-on.
#pragma once

#include "simulator/machine_state.h"

#include <cstdint>

namespace kaldran::sim {

// FLAG_ICFG_CTRL. Writing 0 drops the configuration; a download can begin once both control bits are set.
std::uint8_t isa_device_status(const IsaDeviceState& device);
void isa_device_write_control(IsaDeviceState& device, std::uint8_t value);

// FLAG_ICFG_DATA.
void isa_device_write_bit(IsaDeviceState& device, bool bit);

// Null while it is not configured.
const K30IsaConfig* isa_device_config(const IsaDeviceState& device);

} // namespace kaldran::sim
