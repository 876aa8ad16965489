/*
 * Moves, releases and resets the emulation controller and reports the outcome. An Ecc holds a
 * reference to the current base together with the function that changes it, so a base read after
 * allocate is the new one. -EP0 and -EX both end in release_ecc, and a base of 0 means off
 * throughout.
 */
#include "boards/centres/emulator_actions.h"

#include "boards/tool/emulator_base.h"

namespace kaldran::boards {
namespace {

void release_ecc(Centre& centre, const Ecc& ecc)
{
    if (ecc.base == 0)
        return centre.say("ECC is already OFF\n");
    cc_require(ecc.allocate(0));
    centre.say("ECC is set to OFF\n");
}

void allocate_default_ecc(Centre& centre, const Ecc& ecc)
{
    if (ecc.base != 0)
        return centre.say("ECC is already ON ('-EI' option is ignored)\n");
    const std::optional<Port> preferred = cc_d_options_base();
    // Without a usable base in D_OPTIONS the ECC goes to kDefaultEmuBase, and the format chosen
    // below tells the user which of the two was taken.
    cc_require(ecc.allocate(preferred.value_or(kDefaultEmuBase)));
    centre.say(preferred ? ecc.d_options_format : "ECC is allocated to default %XH I/O base address\n", ecc.base);
}

} // namespace

void cc_add_emulator_options(Rules& rules, const std::vector<Ask>& conflicts)
{
    rules.push_back({"-EP", Ask::Ecc, {}, conflicts});
    rules.push_back({"-EP0", Ask::Ecc, kOff, conflicts});
    rules.push_back({"-EP", Ask::EmuBase, io_base_value(kEmuctlBases)});
    rules.push_back({"-ER", Ask::EmuReset});
}

std::optional<Port> cc_d_options_base()
{
    const std::optional<Port> base = d_options_emulator_base();
    return base && table_index(kEmuctlBases, *base) ? base : std::nullopt;
}

void cc_ecc_base_actions(Centre& centre, const Ecc& ecc)
{
    // The order matters: -EP0 is the only form that gives Ask::Ecc a value, so a value means
    // release, and a bare -EP falls through to the report.
    if (const auto base = centre.requests.value(Ask::EmuBase)) {
        cc_require(ecc.allocate(static_cast<Port>(*base)));
        centre.say("ECC is allocated to %XH I/O base address\n", *base);
    } else if (centre.requests.value(Ask::Ecc)) {
        release_ecc(centre, ecc);
    } else if (centre.requests.given(Ask::Ecc)) {
        centre.say(ecc.base != 0 ? "ECC is currently allocated to %XH I/O address\n" : "ECC is currently OFF\n",
                   ecc.base);
    }
}

void cc_ecc_connect(Centre& centre, const Ecc& ecc)
{
    // Without -EI or -EX the optional is empty and equals neither constant, so nothing happens.
    const auto target = centre.requests.value(Ask::EmuConnect);
    if (target == kOnboardDsp)
        allocate_default_ecc(centre, ecc);
    if (target == kExternalDsp)
        release_ecc(centre, ecc);
}

void cc_emulator_reset(Centre& centre, Bus& bus, std::string_view name, Port base)
{
    if (!centre.requests.given(Ask::EmuReset))
        return;
    if (base == 0)
        return centre.say("ECC is currently OFF (reset is ignored)\n");
    bus.out8(port_at(base, EMC_PORT_RESET), 0);
    centre.say("%s is reset\n", name);
}

} // namespace kaldran::boards
