/*
 * Keeps the table of screen modes, looks modes up in it, and builds the colours that the registers
 * start with. The palettes in the table hold register numbers, not colours. A pixel's colour
 * therefore depends on both its mode's palette and the registers.
 */
#include "platform/graphics/modes.h"

#include <algorithm>

namespace kaldran::graphics {
namespace {

constexpr Palette kTwoColours{2, {0, 63}};
constexpr Palette kBrightWarm{4, {0, 58, 60, 62}};
constexpr Palette kBrightCool{4, {0, 59, 61, 63}};
constexpr Palette kDarkWarm{4, {0, 2, 4, 20}};
constexpr Palette kDarkCool{4, {0, 3, 5, 7}};

constexpr ScreenMode kModes[] = {
    {kBasicDriver, 0, {320, 200}, kBrightWarm},        {kBasicDriver, 1, {320, 200}, kBrightCool},
    {kBasicDriver, 2, {320, 200}, kDarkWarm},          {kBasicDriver, 3, {320, 200}, kDarkCool},
    {kBasicDriver, 4, {640, 200}, kTwoColours},        {kPagedDriver, 0, {640, 200}, kSixteenColours, 4},
    {kPagedDriver, 1, {640, 350}, kSixteenColours, 2}, {kFullDriver, 0, {640, 200}, kSixteenColours, 4},
    {kFullDriver, 1, {640, 350}, kSixteenColours, 2},  kDetectedMode,
};

} // namespace

ColourRegisters default_colour_registers()
{
    constexpr unsigned kStrong = 0xAA, kWeak = 0x55, kWeakShift = 3;
    ColourRegisters registers{};
    for (unsigned number = 0; number < registers.size(); ++number) {
        const auto level = [&](unsigned bit) {
            // A capital's bit adds 0xAA and a small letter's 0x55, so both together give 0xFF.
            // Register 20 is 0b010100, with R and g set, and becomes AA, 55, 00, which is brown.
            return (number >> bit & 1) * kStrong + (number >> (bit + kWeakShift) & 1) * kWeak;
        };
        registers[number] = make_rgb(level(2), level(1), level(0));
    }
    return registers;
}

// kBestDriver has no entry in the table, so it does not count as a driver here.
bool is_driver(int driver)
{
    return std::ranges::any_of(kModes, [&](const ScreenMode& mode) { return mode.driver == driver; });
}

const ScreenMode* find_mode(int driver, int number)
{
    const ScreenMode* found = std::ranges::find_if(
        kModes, [&](const ScreenMode& mode) { return mode.driver == driver && mode.number == number; });
    // The result points into kModes itself, so it stays valid and nobody has to free it.
    return found == std::end(kModes) ? nullptr : found;
}

} // namespace kaldran::graphics
