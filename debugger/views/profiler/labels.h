// The names under which the profiler shows addresses and areas.
#pragma once

#include "debugger/views/profiler/area.h"

#include <cstddef>
#include <optional>
#include <string>

namespace kaldran::debugger {

// The length of an area's label in a message, and the part of it by which areas are sorted.
constexpr std::size_t kShortLabelLength = 19;

std::optional<std::string> prof_label_at(WordAddress address);

// "name()" at a function's start, else the label there, else the number; cut to the length.
std::string prof_addr_label(WordAddress address, std::size_t length);

// The number, followed by its function, line and file or else by its label; cut to the length.
std::string prof_addr_describe(WordAddress address, std::size_t length);

// Such as "main()" or "<demo>#10-12"; padded or cut to the length.
std::string prof_area_label(const ProfileArea& area, std::size_t length);

} // namespace kaldran::debugger
