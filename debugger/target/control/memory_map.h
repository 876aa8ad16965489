// The host's memory map. Each change is passed on to the target, which checks the accesses.
#pragma once

#include "hardware/address.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kaldran::debugger {

struct MapEntry {
    WordAddress start;
    std::uint32_t length = 0; // in words
    std::uint16_t attribute = 0;
    std::uint16_t page = 0;
    std::uint16_t attribute_high = 0;
};

// In the order of adding.
std::span<const MapEntry> map_table();

// These report their own failures, or leave them on the target error stack.
bool map_add(const MapEntry& entry);
bool map_delete(WordAddress start, std::uint16_t page);
bool map_reset();

std::optional<std::size_t> map_find(WordAddress start, std::uint16_t page);

// Mapping is on at the start. While it is off every address counts as mapped.
void map_enable(bool on);
bool map_enabled();
bool map_is_mapped(WordAddress address, std::uint16_t page);

// Gives a new connection the map and the mapping switch.
void map_send_to_target();

// Attribute names in any case, joined by bars or blanks; nothing when one of them is unknown.
std::optional<std::uint16_t> map_parse_attribute(std::string_view text);
std::string map_attribute_text(std::uint16_t attribute);

} // namespace kaldran::debugger
