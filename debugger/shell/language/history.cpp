#include "debugger/shell/language/history.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kaldran::debugger {
namespace {

// Any allocation may end in cmd_history_clear, so nothing here allocates while it has a line of the history in hand.
struct History {
    std::array<std::string, kHistoryLines> lines; // the newest first
    std::size_t count = 0;
    std::size_t recalled = 0; // how many lines back the editor is
} history;

std::optional<std::string> recalled_line()
{
    if (history.recalled == 0)
        return std::nullopt;
    std::string copy;
    copy.reserve(history.lines[history.recalled - 1].size());
    copy = history.lines[history.recalled - 1];
    return copy;
}

} // namespace

void cmd_history_add(std::string_view line)
{
    std::string copy(line);
    std::shift_right(history.lines.begin(), history.lines.end(), 1);
    history.lines.front() = std::move(copy);
    history.count = std::min(history.count + 1, kHistoryLines);
}

std::optional<std::string> cmd_history_step(HistoryStep step)
{
    if (step == HistoryStep::Older && history.recalled < history.count) {
        ++history.recalled;
        return recalled_line();
    }
    if (step == HistoryStep::Newer && history.recalled > 0 && --history.recalled > 0)
        return recalled_line();
    return std::nullopt;
}

void cmd_history_reset()
{
    history.recalled = 0;
}

void cmd_history_clear()
{
    for (std::string& line : history.lines)
        std::string().swap(line);
    history.count = 0;
    cmd_history_reset();
}

} // namespace kaldran::debugger
