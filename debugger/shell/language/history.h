// The command lines typed last, for the line editor to recall.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kaldran::debugger {

constexpr std::size_t kHistoryLines = 50;

void cmd_history_add(std::string_view line);

enum class HistoryStep { Older, Newer };

// Nothing beyond the oldest line, where the position stays, and beyond the newest, which ends the recalling.
std::optional<std::string> cmd_history_step(HistoryStep step);

// The next step back gives the newest line again.
void cmd_history_reset();

void cmd_history_clear();

} // namespace kaldran::debugger
