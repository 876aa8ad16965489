// The MEMORY windows: rows of cells that can be edited in place.
#pragma once

#include "debugger/program/coff/ctype_word.h"
#include "debugger/shell/ui/window.h"
#include "hardware/address.h"

#include <cstdint>
#include <string_view>

namespace kaldran::debugger {

struct MemoryDisplay {
    WordAddress address; // of the first cell
    std::int16_t page = 0;
    CTypeWord type = BasicType::UnsignedLong;
    std::uint32_t size_in_bits = kScalarBits;
    char format_letter = 0; // 0: hexadecimal; '*': the type's own format
};

// Opens the plain MEMORY window at address 0, without drawing.
void view_mem_open();
void view_mem_handler(TextWindow& window, WindowMessage message);

// Shows the memory in the window "MEMORY NAME" ("MEMORY" for an empty name), which is opened when there is none.
void view_mem_show(std::string_view name, const MemoryDisplay& display);

} // namespace kaldran::debugger
