// The board's windows in the PC's adapter area: the SMP windows on the system bus, and the KALDRAN-30's DPRAM.
#pragma once

#include "platform/bus.h"
#include "simulator/machine.h"

#include <cstdint>
#include <span>

namespace kaldran::sim {

// The bytes may run over the edges of windows. Those that nothing answers read as FFh.
void window_read(Machine& machine, AdapterAddress address, std::span<std::uint8_t> bytes);
void window_write(Machine& machine, AdapterAddress address, std::span<const std::uint8_t> bytes);

} // namespace kaldran::sim
