// The block-transfer ports of a controller that has memory of its own. No request of the driver needs them.
#pragma once

#include "platform/bus.h"

#include <cstdint>
#include <span>

namespace kaldran::debugger {

// What the controller is told to do once a block has been written.
enum class BlockEnd : std::uint8_t { Nothing, SetCount, SetAddress };

// Polls the handshake port. False when the controller has not become ready for a port access after 500 polls.
[[nodiscard]] bool scan_block_handshake(Bus& bus, Port base);

void scan_block_write(Bus& bus, Port base, std::uint32_t address, std::span<const std::uint16_t> words,
                      BlockEnd end = BlockEnd::Nothing);
void scan_block_read(Bus& bus, Port base, std::uint32_t address, std::span<std::uint16_t> words);

} // namespace kaldran::debugger
