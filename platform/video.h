// The text-mode video adapter and its BIOS. The terminal shows the active page of its memory (see full_screen.h).
#pragma once

#include "platform/screen.h"
#include "platform/text_cell.h"

#include <cstdint>
#include <span>

namespace kaldran {

constexpr int kTextColumns = 80;
constexpr std::uint16_t kColourTextSegment = 0xB800;
constexpr std::uint16_t kMonochromeTextSegment = 0xB000;

// Both bits are set in the equipment word when the adapter is monochrome.
constexpr std::uint16_t kEquipmentMonochrome = 0x0030;

// In the video control byte: cursor shapes are taken as they are given, not scaled to the font.
constexpr std::uint8_t kCursorEmulationOff = 0x01;

// The fields of the BIOS data area that describe the adapter.
struct BiosVideoData {
    std::uint16_t equipment = 0x0020; // 0040:0010, colour with 80 columns
    std::uint8_t last_row = 24;       // 0040:0084
    std::uint8_t control = 0;         // 0040:0087
};

BiosVideoData& bios_video_data();

// The 32 KB at a text segment. Only the segment that the equipment word names is shown.
std::span<Cell> video_memory(std::uint16_t segment);

// Gives the terminal to the adapter.
void video_open();

// Function 0Fh.
struct VideoState {
    int mode = 3;
    int page = 0;
};

VideoState video_get_state();

// Function 05h.
void video_select_page(int page);

// Function 12h, BL = 30h. It takes effect with the next mode set.
enum class ScanLines { Lines350 = 350, Lines400 = 400 };
void video_select_scan_lines(ScanLines lines);

// Function 00h: 25 rows, a blank screen and page 0.
void video_set_mode(int mode);

// Function 11h: as many rows as the font gives on the scan lines.
enum class RomFont { Font8x8 = 8, Font8x16 = 16 };
void video_load_font(RomFont font);

// Functions 01h and 02h.
void video_set_cursor_shape(CursorShape shape);
void video_set_cursor(CursorPosition position);

} // namespace kaldran
