// The commands that show, fill and save the target's memory.
#pragma once

#include "hardware/address.h"

#include <cstdint>
#include <string_view>

namespace kaldran::debugger {

struct CommandDef;

void cmd_mem(CommandDef& command);
void cmd_fill(CommandDef& command);
void cmd_ms(CommandDef& command);

// Saves the words as the one section of a COFF file. After a failure an older file of that name is as it was.
void cmd_ms_write(WordAddress address, std::uint16_t page, std::uint32_t length, std::string_view name);

} // namespace kaldran::debugger
