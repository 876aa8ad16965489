// What the command line and D_OPTIONS asked for. Start-up fills the record once; any room may read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kaldran::debugger {

struct DebuggerOptions {
    std::uint16_t io_base = 0x240;             // -p
    std::uint32_t target_flags = 0;            // -m
    std::string board_file = "board.dat";      // -f
    std::string processor_name = "Q30";        // -n
    std::string prompt = ">>> ";               // -n; what the COMMAND window starts with
    bool real_time = false;                    // -r
    bool c_io = false;                         // -o
    bool load_bss = false;                     // -c
    bool symbols_only = false;                 // -s
    bool lazy_symbols = false;                 // -v
    bool minimal_display = false;              // -min
    bool profiler = false;                     // -profile
    bool key_injection = false;                // -@
    bool load_screen_config = true;            // cleared by -b
    std::uint16_t screen_rows = 25;            // -b
    std::uint16_t screen_columns = 80;         // -b
    std::uint16_t font_height = 12;            // -font
    std::uint16_t debug_level = 0;             // -debug; made current at the end of start-up
    std::optional<std::string> startup_script; // -t
    std::optional<std::string> display_name;   // -d, -display
    std::vector<std::string> source_dirs;      // -i
    std::optional<std::string> program;
};

DebuggerOptions& dbg_options();

} // namespace kaldran::debugger
