// How the profile run stands, and the totals of the last one.
#pragma once

#include "hardware/address.h"

#include <cstdint>
#include <string_view>

namespace kaldran::debugger {

struct ProfileArea;

// A quick run does not follow calls, and so has no exclusive figures.
enum class ProfileMode { Quick, Full };

struct ProfTotals {
    std::uint32_t bp_hits = 0;
    std::uint32_t run_cycles = 0;
    std::uint32_t profile_cycles = 0; // those spent outside the disabled areas
    std::uint32_t area_hits = 0;      // the sum of the areas' counts
};

struct ProfRunState {
    ProfileMode mode = ProfileMode::Full;
    bool active = false; // a run ends only by the clearing of this flag
    bool target_running = false;
    bool failed = false;
    bool resumable = false; // the breakpoints and the active areas are as a run left them
    WordAddress start_point;
    WordAddress last_stop;
    ProfTotals totals;
};

ProfRunState& prof_run_state();

bool prof_is_full_mode();

// Reports the error, with the area and the address where they are given, and ends the run.
void prof_fatal(std::string_view message, const ProfileArea* area = nullptr, WordAddress address = {});

} // namespace kaldran::debugger
