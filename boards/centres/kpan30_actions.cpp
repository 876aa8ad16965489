#include "boards/centres/kpan30_actions.h"

#include "boards/access/k30_config.h"
#include "boards/centres/control_actions.h"
#include "boards/centres/emulator_actions.h"
#include "boards/centres/sb_actions.h"
#include "boards/tool/emulator_base.h"

namespace kaldran::boards {
namespace {

// The debugger can drive an EMUCTL at any of these bases, not only at the four that -ep accepts.
constexpr Port kFirstEmuctlBase = 0x200;
constexpr Port kLastEmuctlBase = 0x3FF;
constexpr Port kEmuctlBaseStep = 0x20;

struct Window {
    Ask group;
    BoardPorts mapper;
    std::string_view number;
};

constexpr Window kWindows[] = {
    {Ask::Mapper0, PORT_SBPM0, "#0"},
    {Ask::Mapper1, PORT_SBPM1, "#1"},
};

// The file is written first, so that the old state is never lost.
void hand_reset_to_emuctl(Centre& centre, Kpan30Board& board, std::string_view verb)
{
    board.prepare();
    cc_require(k30_save_control(board.cr_file, board.state.in8(PORT_CONTROL)));
    cc_change_reset(centre, board.state, verb, kControlResetByEmulator);
}

// A saved hand-over to the EMUCTL is restored as one, and so saves the state that it replaces.
void restore_reset(Centre& centre, Kpan30Board& board)
{
    board.prepare();
    const std::uint8_t saved = cc_require(k30_saved_control(board.cr_file)) & CTL_RESET;
    if (saved == kControlResetByEmulator)
        return hand_reset_to_emuctl(centre, board, "restored ");
    cc_change_reset(centre, board.state, "restored ", saved == CTL_RESET ? kControlReset : saved);
    k30_forget_control(board.cr_file);
}

Port emuctl_base(const Centre& centre)
{
    if (const auto asked = centre.requests.value(Ask::EmuBase))
        return static_cast<Port>(*asked);
    const Port preferred = d_options_emulator_base().value_or(0);
    const bool usable =
        preferred >= kFirstEmuctlBase && preferred <= kLastEmuctlBase && preferred % kEmuctlBaseStep == 0;
    return usable ? preferred : kDefaultEmuBase;
}

// A single window has no number.
std::string_view window_number(const K30BoardState& state, unsigned window)
{
    return state.smp_count > 1 ? kWindows[window].number : "";
}

void cc30_show_sbpm(Centre& centre, const K30BoardState& state, unsigned window)
{
    const bool asked = centre.requests.shown(kWindows[window].group);
    const bool present = window < state.smp_count;
    if (asked && !present)
        cc_fail(BRD_E_INCOMPATIBLE);
    if (asked || (present && centre.requests.given(Ask::Mappers)))
        cc_mapper_line(centre, window_number(state, window), state.in16(kWindows[window].mapper), state.smp_size);
}

void cc30_load_sbpm(Centre& centre, const K30BoardState& state, unsigned window)
{
    const auto asked = centre.requests.value(kWindows[window].group);
    if (!asked)
        return;
    const WordAddress word(*asked);
    cc_load_mapper(centre, state, {.port = kWindows[window].mapper, .number = window_number(state, window)}, word,
                   cc_require(k30_sb_locate(state, to_byte_address(word), window)));
}

} // namespace

void cc30_show_config(Centre& centre, Kpan30Board& board)
{
    if (!centre.requests.shown(Ask::Config))
        return;
    if (const BoardStatus loaded = cc30_load_ic_file(board); loaded == BRD_E_NO_CONFIG) {
        centre.say("%s\n", k30_config_text(board.state));
    } else {
        cc_require(loaded);
        centre.say("ISA I/F configuration ID: #%i (%s)\n", board.state.cnf_id, k30_config_text(board.state));
    }
    centre.exit_value = board.state.cnf_id;
}

void cc30_set_config(Centre& centre, Kpan30Board& board)
{
    const auto number = centre.requests.value(Ask::Config);
    if (!number)
        return;
    K30BoardState& state = board.state;
    cc_require(cc30_read_windows(state));
    cc_require(k30_forget_config(board.ic_file));
    cc_require(k30_configure_isa_if(state, static_cast<int>(*number)));
    cc_require(k30_save_config(state, board.ic_file));
    cc_require(k30_read_smp_window(state)); // the download has switched it off
    board.config_loaded = true;
    centre.say("ISA I/F is set to configuration #%i (%s)\n", state.cnf_id, k30_config_text(state));
    centre.exit_value = state.cnf_id;
}

void cc30_set_reset(Centre& centre, Kpan30Board& board)
{
    const auto asked = centre.requests.value(Ask::Reset);
    if (asked == kControlResetByEmulator)
        hand_reset_to_emuctl(centre, board, "set ");
    else if (asked == kRestoreReset)
        restore_reset(centre, board);
    else
        cc_set_reset(centre, board);
}

void cc30_emuctl_connect(Centre& centre, const Kpan30Board& board)
{
    const auto target = centre.requests.value(Ask::EmuConnect);
    if (!target)
        return;
    const bool onboard = *target == kOnboardDsp;
    board.state.bus.out8(port_at(emuctl_base(centre), onboard ? EMC_PORT_ONBOARD : EMC_PORT_EXTERNAL), 0);
    centre.say("%s is set to emulate %s\n", board.build.emuctl_name,
               onboard ? "the on-board QDSP30 DSP"
                       : pc_format("external %s DSP via active buffer pod", board.build.external_dsp));
}

void cc30_emuctl_reset(Centre& centre, const Kpan30Board& board)
{
    cc_emulator_reset(centre, board.state.bus, board.build.emuctl_name, emuctl_base(centre));
}

void cc30_mapper_actions(Centre& centre, Kpan30Board& board)
{
    if (!centre.requests.any_given({Ask::Mappers, Ask::Mapper0, Ask::Mapper1}))
        return;
    board.prepare();
    for (unsigned window = 0; window < std::size(kWindows); ++window)
        cc30_show_sbpm(centre, board.state, window);
    for (unsigned window = 0; window < std::size(kWindows); ++window)
        cc30_load_sbpm(centre, board.state, window);
}

} // namespace kaldran::boards
