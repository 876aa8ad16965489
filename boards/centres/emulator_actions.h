// The options for the emulation controller, above all for the ECC, which a KALDRAN-31M or -32L can move and remove.
#pragma once

#include "boards/centres/centre.h"

namespace kaldran::boards {

struct Ecc {
    const Port& base;                          // 0 while it is off
    std::function<BoardStatus(Port)> allocate; // which updates the base; 0 releases the ECC
    std::string_view d_options_format;         // says that -ei has used the base in D_OPTIONS
};

// -ep, -ep0, -epXXX and -er. -ep and -ep0 are refused after any of `conflicts`; -epXXX replaces them.
void cc_add_emulator_options(Rules& rules, const std::vector<Ask>& conflicts);

// The base in D_OPTIONS, if an EMUCTL or ECC can lie there.
std::optional<Port> cc_d_options_base();

// -ep, -ep0 and -epXXX.
void cc_ecc_base_actions(Centre& centre, const Ecc& ecc);

// -ei and -ex.
void cc_ecc_connect(Centre& centre, const Ecc& ecc);

// -er, for the controller of that name; there is none at base 0.
void cc_emulator_reset(Centre& centre, Bus& bus, std::string_view name, Port base);

} // namespace kaldran::boards
