// What the scan emulation controller remembers. Plain data; all zeros is its power-on state.
#pragma once

#include "hardware/scan_ports.h"

#include <array>
#include <cstdint>

namespace kaldran::sim {

// Room for the longest scan path and a little more.
constexpr std::uint32_t kScanFifoWords = 128;

using ScanImage = std::array<std::uint16_t, kScanFifoWords>;

struct ScanControllerState {
    std::array<std::uint16_t, kScanBankPorts> ports; // the first bank, as written
    std::uint16_t scan_state;                        // kScanStateFree: the DSP runs by itself

    // The shift in progress.
    std::uint16_t shift_path;
    std::uint32_t shift_bits;
    std::uint32_t dummy_words; // they come first in either FIFO, and are part of the counts below
    std::uint32_t write_count;
    std::uint32_t written;
    std::uint32_t read_count;
    std::uint32_t read;
    ScanImage incoming;
    ScanImage captured;

    // What the processor's scan paths hold besides its registers.
    std::uint32_t control_path;
    std::uint32_t instruction; // INS
    std::uint8_t reset_armed;

    // The last clocking command.
    std::uint8_t clocking; // it is still under way
    std::uint64_t cycles_left;
    std::uint32_t cycles_clocked;
};

} // namespace kaldran::sim
