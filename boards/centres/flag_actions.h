// The options that show and set the flag registers which every board has.
#pragma once

#include "boards/centres/centre.h"

#include <span>

namespace kaldran::boards {

void cc_add_flag_options(Rules& rules);

// A register that only some boards have.
struct OwnFlag {
    std::uint8_t selector;
    std::string_view name;
};

// The name of one of those registers, or of one of the program's `own`; any other selector is invalid.
FlagName cc_flag_name(std::uint8_t selector, std::string_view board_name, std::span<const OwnFlag> own = {});

constexpr std::string_view kK31StatusFlagName = "K31 FLAG STATUS/CONTROL RG";
constexpr std::string_view kEccBaseFlagName = "ECC I/O base address FLAG RG";

// -frdi.
void cc_show_device_id(Centre& centre, const CentreBoard& board);

// -fsr, -fr, -frs, -fb, -fe, -fh, -fdh and -fm1 in all their forms, and the empty line after them.
void cc_flag_actions(Centre& centre, CentreBoard& board);

} // namespace kaldran::boards
