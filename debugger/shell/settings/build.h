// What one build of the debugger has. The core is compiled once; each program hands it a record of its own, and
// reaches through that record whatever only it links.
#pragma once

#include "debugger/shell_calls/screen_element.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace kaldran::debugger {

struct CommandDef;

using CommandHandler = void (*)(CommandDef& command);

struct ProfilerMode {
    // Installs the profiler's command list, menu bar and aliases.
    void (*enter)();
    // Opens the window that stands in place of MEMORY, CPU and CALLS.
    void (*open_window)();
    void (*after_load)();
};

// A null operation is one that the build does not have.
struct DebuggerBuild {
    std::uint16_t max_rows = 0; // the largest screen that -b may ask for
    std::uint16_t max_columns = 0;
    bool has_font_option = false;
    bool limits_source_size = false;
    std::span<const std::string_view> report = {}; // the lines of "VERSION +" below the core's version

    CommandHandler system = nullptr;
    CommandHandler patch = nullptr;
    const ProfilerMode* profiler = nullptr;

    void (*show_heap_stats)(ScreenElement color) = nullptr;
    void (*stop_input)() = nullptr;     // the first step of QUIT
    void (*release_screen)() = nullptr; // before the program ends
};

// Until start-up names the build, one that has nothing.
const DebuggerBuild& dbg_build();
void dbg_set_build(const DebuggerBuild& build);

} // namespace kaldran::debugger
