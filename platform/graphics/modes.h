// The graphics adapter: its drivers, their screen modes, and the way from a pixel to a colour.
#pragma once

#include "platform/window/host_window.h"

#include <array>
#include <cstdint>

namespace kaldran::graphics {

// A driver is a family of modes. The numbers are those that a program asks for.
enum Driver : int { kBestDriver = 0, kBasicDriver = 1, kPagedDriver = 3, kFullDriver = 9 };

// A pixel selects an entry of the palette, and that one of the adapter's 64 colour registers.
constexpr int kMostPaletteEntries = 16;
constexpr int kColourRegisters = 64;

struct Palette {
    int size = 0;
    std::array<std::uint8_t, kMostPaletteEntries> colours{};
};

using ColourRegisters = std::array<Rgb, kColourRegisters>;

// Black, blue, green, cyan, red, magenta, brown, light grey, and then their bright forms.
constexpr Palette kSixteenColours{16, {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}};

// As after power-on: the bits of a register's number are 00rgbRGB, the capitals counting twice.
ColourRegisters default_colour_registers();

struct ScreenMode {
    Driver driver = kFullDriver;
    int number = 2;
    PixelSize size{640, 480};
    Palette palette = kSixteenColours;
    int pages = 1;
};

// The best that the adapter can do.
constexpr ScreenMode kDetectedMode;

// Every mode fills a screen of this shape.
constexpr PixelSize kMonitorSize = kDetectedMode.size;

bool is_driver(int driver);

// Null when the driver has no such mode.
const ScreenMode* find_mode(int driver, int number);

} // namespace kaldran::graphics
