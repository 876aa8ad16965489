#include "boards/centres/kpan3_actions.h"

#include "boards/centres/emulator_actions.h"
#include "boards/centres/sb_actions.h"

namespace kaldran::boards {
namespace {

// The reset vector, and at its target a branch to itself.
constexpr std::uint32_t kIdleProgram[] = {0x00000001, 0x6A00FFFF};

void require_no_sb_error(K3xApiState& api)
{
    if (cc_require(k3x_sb_error(api)))
        cc_fail(CC_E_SB_ACCESS);
}

void clear_status_flags(K3xApiState& api)
{
    cc_require(k3x_clear_sb_error(api));
    cc_verify(!cc_require(k3x_sb_error(api)));
    cc_require(k3x_clear_dsp_request(api));
    cc_verify(!cc_require(k3x_dsp_request(api)));
}

void load_idle_program(K3xApiState& api)
{
    const bool borrows_window = k3x_smp_segment(api) == 0;
    if (borrows_window)
        cc_require(k3x_set_smp_segment(api, kDefaultSmpSegment));

    const AdapterAddress start = cc_require(k3x_sb_map(api, ByteAddress(0))).address();
    for (std::uint32_t word = 0; word < std::size(kIdleProgram); ++word)
        api.bus.write32(start + word * kBytesPerWord, kIdleProgram[word]);
    require_no_sb_error(api);
    for (std::uint32_t word = 0; word < std::size(kIdleProgram); ++word)
        cc_verify(api.bus.read32(start + word * kBytesPerWord) == kIdleProgram[word]);
    require_no_sb_error(api);

    if (borrows_window)
        cc_require(k3x_smp_off(api));
}

// Each of these gives the bit that it has shown.
bool mlock_line(Centre& centre, K3xApiState& api)
{
    const bool locked = cc_require(k3x_mlock(api));
    cc_field_line(centre, "DSP Mlock", on_off(locked));
    return locked;
}

bool mreset_line(Centre& centre, K3xApiState& api)
{
    const bool running = cc_require(k3x_mreset(api));
    cc_field_line(centre, "DSP Reset (read-back)", running ? "OFF (DSP is RUNNING)" : "ON (DSP is in the RESET state)");
    return running;
}

bool compat_line(Centre& centre, K3xApiState& api)
{
    const bool enabled = cc_require(k3x_compat_reset_enable(api));
    cc_field_line(centre, "PIOX/SIOX sft reset",
                  enabled ? "ON (PIOX and SIOX reset are controlled by 'QV33 DSP)"
                          : "OFF (K3x compatible PIOX/SIOX reset as DSP RESET)");
    return enabled;
}

void ecc_actions(Centre& centre, K3xApiState& api)
{
    const Ecc ecc = {api.emu_base, [&api](Port base) { return k3x_set_emu_base(api, base); },
                     "ECC is allocated to %XH @D_OPTIONS I/O base address\n"};
    cc_ecc_base_actions(centre, ecc);
    cc_ecc_connect(centre, ecc);
}

void emuctl_actions(Centre& centre, K3xApiState& api)
{
    if (const auto asked = centre.requests.value(Ask::EmuBase)) {
        cc_require(k3x_set_emu_base(api, static_cast<Port>(*asked)));
    } else if (const std::optional<Port> preferred = cc_d_options_base()) {
        cc_require(k3x_set_emu_base(api, *preferred));
        centre.say("using %XH @D_OPTIONS EMUCTL I/O base address\n", *preferred);
    }

    if (const auto target = centre.requests.value(Ask::EmuConnect)) {
        const bool onboard = *target == kOnboardDsp;
        cc_require(onboard ? k3x_emu_onboard(api) : k3x_emu_external(api));
        centre.say("EMUCTL is configured to emulate %s\n", onboard ? "the on-board 'Q3x DSP" : "external QDSX DSP");
    }
}

} // namespace

void cc3x_reset_host_interface(Centre& centre, K3xApiState& api)
{
    if (!centre.requests.given(Ask::HostReset))
        return;
    api.out8(PORT_CONTROL, 0);
    cc_verify(api.in8(PORT_CONTROL) == 0);
    clear_status_flags(api);
    if (k3x_emu_base(api) != 0)
        cc_require(k3x_emu_reset(api));
    load_idle_program(api);
    cc_require(k3x_select_flag(api, 0));
    api.out16(PORT_SBPM0, 0);
    cc_verify(api.in16(PORT_SBPM0) == 0);
    centre.say("%s host I/F has been reset. DSP is put into 'RESET' state.\n\n", cc_require(k3x_board_name(api)));
}

void cc3x_show_dsp_status(Centre& centre, K3xApiState& api)
{
    if (centre.requests.given(Ask::DspStatus)) {
        cc_register_line(centre, "DSP Status FLAG rg", cc_require(k3x_dsp_status(api)));
        mlock_line(centre, api);
        mreset_line(centre, api);
    }
    if (centre.requests.given(Ask::Mlock))
        centre.exit_value = mlock_line(centre, api) ? 1 : 0;
    if (centre.requests.given(Ask::Mreset))
        centre.exit_value = mreset_line(centre, api) ? 1 : 0;
}

void cc3x_compat_actions(Centre& centre, K3xApiState& api)
{
    if (centre.requests.any_given({Ask::Compat, Ask::CompatReset}) && k3x_board_type(api) != K3X_TYPE_33)
        cc_fail(CC_E_FLAG_INCOMPATIBLE);
    if (centre.requests.given(Ask::Compat)) {
        cc_register_line(centre, "COMPATIBILITY FLAG rg", cc_require(k3x_read_compat(api)));
        compat_line(centre, api);
    }
    if (centre.requests.shown(Ask::CompatReset))
        centre.exit_value = compat_line(centre, api) ? 1 : 0;
    if (const auto asked = centre.requests.value(Ask::CompatReset)) {
        const bool enable = *asked == kOn;
        cc_require(k3x_set_compat_reset_enable(api, *asked));
        centre.say("PIOX/SIOX DSP SOFTWARE RESET ENABLE is set to %s\n", on_off(enable));
        cc_verify(cc_require(k3x_compat_reset_enable(api)) == enable);
    }
}

void cc3x_emulator_actions(Centre& centre, K3xApiState& api)
{
    const bool has_ecc = k3x_board_type(api) == K3X_TYPE_31M;
    if (has_ecc)
        ecc_actions(centre, api);
    else
        emuctl_actions(centre, api);
    cc_emulator_reset(centre, api.bus, has_ecc ? "ECC" : "EMUCTL", k3x_emu_base(api));
    cc_end_group(centre, {Ask::EmuConnect, Ask::EmuReset});
}

void cc3x_mapper_actions(Centre& centre, K3xApiState& api)
{
    if (centre.requests.given(Ask::Mappers)) {
        const std::uint16_t page = api.in16(PORT_SBPM0);
        const ByteAddress start(page * kSmpWindowSize);
        if (ok(k3x_check_byte_area(api, start)))
            centre.say("SMP register  : %.4Xh (SB-page @: %.6lXh...%.6lXh)\n", page, to_word_address(start),
                       to_word_address(start + kSmpWindowSize) - 1);
        else
            centre.say("SMP register  : %.4Xh (invalid SB area)\n", page);
    }
    if (const auto asked = centre.requests.value(Ask::Mapper0)) {
        const WordAddress word(*asked);
        cc_load_mapper(centre, api, {.name = "SMP"}, word, cc_require(k3x_sb_pointer(api, to_byte_address(word))));
    }
}

} // namespace kaldran::boards
