// The boards that can be simulated, and the text that chooses one.
#pragma once

#include "hardware/address.h"
#include "hardware/board_registers.h"
#include "hardware/board_tables.h"
#include "hardware/scan_path.h"
#include "platform/bus.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kaldran::sim {

enum class EmulationController : std::uint8_t {
    Emuctl, // at a base set by jumpers; can be switched to an external pod
    Ecc,    // at the base that FLAG_ECC_BASE allocates
};

struct BoardModel {
    std::string_view name;
    std::uint8_t device_id;
    DspFamily family;
    SiliconId silicon;
    std::span<const SbArea> sb_areas;
    EmulationController controller = EmulationController::Emuctl;
    const K30Revision* k30 = nullptr; // the programmable interface and the DPRAM
    std::uint16_t page_mask = 0xFFFF; // the bits of a page mapper that are decoded
    bool has_dsp_status = false;
    bool has_compatibility = false;
};

std::span<const BoardModel> board_models();

struct BoardChoice {
    const BoardModel* model = nullptr;
    Port io_base = kDefaultIoBase;
    Port emuctl_base = kDefaultEmuBase;
};

// Reads "MODEL[@IO[,EMU]]", the bases in hexadecimal, in either case.
std::optional<BoardChoice> parse_board_choice(std::string_view text);

} // namespace kaldran::sim
