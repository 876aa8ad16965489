// The host's own view of the target, and the connection to it.
#pragma once

#include "debugger/target/interface/target.h"
#include "hardware/address.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kaldran::debugger {

struct HostTargetState {
    bool connected = false;
    bool running = false; // a run started in real-time mode is going on
    // With TGT_ST_USER_HALT when the user ended the run, and TGT_ST_FREE while the target is let run free.
    TargetStatus last_stop = 0;
    WordAddress pc; // also the PC of the scope
    // Words read ahead for a window (see TgtReadAhead); every request but a field or register read drops them.
    WordAddress held_first;
    std::vector<std::optional<std::uint32_t>> held_words;
};

HostTargetState& tgt_host();

// The one target of this debugger, for its error stack, the page helpers and tgt_disconnect.
Target& tgt_target();

// Names the bus on which tgt_start_emulator looks for the scan controller. It must outlive the connection.
void tgt_attach_bus(Bus& bus);

// The debugger was started with -r.
bool tgt_real_time_mode();

// Connects as the start-up options say. A failure is reported in the zoomed COMMAND window.
[[nodiscard]] bool tgt_start_emulator();
void tgt_init_failed(std::span<const std::string_view> lines, int code);

// Leaves no breakpoint's trap in DSP memory, also during a real-time run.
void tgt_stop_emulator();

// The target flags as the word of option -m (m0, m1, v30 or v31) changes them.
std::uint32_t tgt_parse_m_option(std::string_view word, std::uint32_t flags);

// A request that is not even sent while the target is not connected.
[[nodiscard]] bool tgt_access(TargetCode code, TargetRequest request);

// A failure is on the target error stack.
void tgt_reset_processor();

} // namespace kaldran::debugger
