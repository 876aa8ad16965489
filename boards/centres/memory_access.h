// The hex dump and the single write, for the system bus and for the DPRAM.
#pragma once

#include "boards/centres/centre.h"

namespace kaldran::boards {

// One of a board's memories, as the host sees it through a window.
struct WindowedMemory {
    Bus& bus;
    std::string_view name;

    // Brings a byte into the window, and with it the rest of its 16-byte block.
    std::function<FarPointer(ByteAddress)> reach;

    // Whether an access has gone wrong; it ends the run with CC_E_SB_ACCESS.
    std::function<bool()> access_failed = [] { return false; };
};

// `suffix` follows the address in the line that announces the write.
void cc_write_memory(Centre& centre, const WindowedMemory& memory, const MemoryWrite& write,
                     std::string_view suffix = {});

// The rows below a dump's header, each begun by its word address in `address_format`. ESC at a pause ends them.
void cc_dump_memory(Centre& centre, const WindowedMemory& memory, const MemoryRange& range,
                    std::string_view address_format);

// Picks what belongs to the unit.
template <typename Choice>
constexpr const Choice& for_unit(Unit unit, const std::array<Choice, 3>& byte_half_word)
{
    return byte_half_word[size_of(unit) / 2];
}

} // namespace kaldran::boards
