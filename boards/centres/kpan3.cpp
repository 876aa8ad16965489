// KPAN3, the KALDRAN-3x's control centre: its options and the order of their actions.
#include "boards/centres/centres.h"
#include "boards/centres/common_options.h"
#include "boards/centres/control_actions.h"
#include "boards/centres/emulator_actions.h"
#include "boards/centres/error_texts.h"
#include "boards/centres/flag_actions.h"
#include "boards/centres/kpan3_actions.h"
#include "boards/centres/sb_actions.h"
#include "boards/centres/usage.h"
#include "boards/tool/messages.h"

namespace kaldran::boards {
namespace {

// Members that are left out, such as reset_field and has_dpram, keep the defaults of
// CentreProfile. Two reset states are given, for the values 0 and 1 that -CR0 and -CR1 deal with.
constexpr CentreProfile kKpan3 = {
    .board_name = "KALDRAN-3x",
    .version = "v.3.2",
    .longest_option = 30,
    .pages_help = true,
    .error_text = cc3x_error_text,
    .reset_states = {"ON  (DSP is in the 'RESET' state)", "OFF (DSP is in the 'RUN' state)"},
    .flag_data_label = "FLAG DATA rg",
    .sys_status_label = "SYSTEM STATUS FLAG rg",
    .device_id_with_flags = true,
    .clears_old_sb_error = true,
    .writes_whole_words = true,
};

// The flag registers that only one type of board has.
struct SpecialFlag {
    std::uint8_t selector;
    K3xBoardType type;
    std::string_view name;
};

constexpr SpecialFlag kSpecialFlags[] = {
    {FLAG_ECC_BASE, K3X_TYPE_31M, kEccBaseFlagName},
    {FLAG_COMPAT, K3X_TYPE_33, "COMPATIBILITY FLAG RG"},
};

constexpr OwnFlag kKpan3Flags[] = {{FLAG_K31_STATUS, "K31 rev.1.x FLAG STATUS/CONTROL RG"}};

// A register in kSpecialFlags has a valid name only on its own type of board. FLAG_COMPAT is named
// on a K3X_TYPE_33, while on a K3X_TYPE_31M it gives the "incompatible" text with valid false, so
// -FR refuses it. Every other selector goes on to cc_flag_name.
FlagName cc3x_flag_name(K3xApiState& api, std::uint8_t selector)
{
    const auto* special = std::ranges::find(kSpecialFlags, selector, &SpecialFlag::selector);
    if (special == std::end(kSpecialFlags))
        return cc_flag_name(selector, kKpan3.board_name, kKpan3Flags);
    if (special->type != k3x_board_type(api))
        return {pc_format("incompatible %s FLAG RG", cc_require(k3x_board_name(api))), false};
    return {std::string(special->name)};
}

// Lets the shared actions work on a K3xApiState. The cc3x_ actions take the state directly, so it
// is a public member and both kinds of action work on the same opened board.
struct Kpan3Board final : CentreBoard {
    K3xApiState api;

    explicit Kpan3Board(Bus& bus) : api(bus) {}

    const HostInterface& host() const override { return api; }
    FlagName flag_name(std::uint8_t selector) override { return cc3x_flag_name(api, selector); }
    std::uint8_t sys_status() override { return cc_require(k3x_sys_status(api)); }
    void signal(HostSignal signal) override { cc_require(k3x_signal(api, signal)); }
    std::uint16_t smp_segment() override { return k3x_smp_segment(api); }
    void set_smp_segment(std::uint16_t segment) override { cc_require(k3x_set_smp_segment(api, segment)); }
    // The unnamed argument goes unused, as k3x_sb_map takes only the state and the address.
    FarPointer map_sb(ByteAddress address, unsigned) override { return cc_require(k3x_sb_map(api, address)); }
};

// Which I/O bases and SB areas there are is known only when the board has been opened.
Rules cc3x_options(Requests& requests)
{
    Rules rules = cc_common_options(requests, {any_io_base_value(), segment_value(kSmpSegments),
                                               [](WordAddress word) { return word.value <= kAddressMask; }});
    cc_add_emulator_options(rules, {Ask::EmuBase});
    // -FDS excludes -FDSM and -FDSR, and -FC excludes the -FCR forms. Each side names the other,
    // so the order on the command line makes no difference.
    rules += Rules{
        {"-EI", Ask::EmuConnect, kOnboardDsp},
        {"-EX", Ask::EmuConnect, kExternalDsp},
        {"-R", Ask::HostReset},
        {"-FDS", Ask::DspStatus, {}, {Ask::Mlock, Ask::Mreset}},
        {"-FDSM", Ask::Mlock, {}, {Ask::DspStatus}},
        {"-FDSR", Ask::Mreset, {}, {Ask::DspStatus}},
        {"-FC", Ask::Compat, {}, {Ask::CompatReset}},
        {"-FCR", Ask::CompatReset, {}, {Ask::Compat}},
        {"-FCR0", Ask::CompatReset, kOff, {Ask::Compat}},
        {"-FCR1", Ask::CompatReset, kOn, {Ask::Compat}},
    };
    return rules;
}

void run_actions(Centre& centre, Bus& bus)
{
    Kpan3Board board(bus);
    // Opening the board has to come before every action, since they all work on the state that is
    // opened here. The text that it gives goes to the pager ahead of their lines.
    cc_put_text(centre.pager, cc_require(tool_open_k3x(board.api, cc_io_base(centre))));

    cc_window_actions(centre, board);
    cc3x_reset_host_interface(centre, board.api);

    cc_control_actions(centre, board);
    cc3x_show_dsp_status(centre, board.api);
    cc3x_compat_actions(centre, board.api);
    // The control group ends only here, so that the DSP status and compatibility lines stand
    // directly below those of CONTROL.
    cc_end_control_group(centre);

    cc_flag_actions(centre, board);
    cc3x_emulator_actions(centre, board.api);
    cc3x_mapper_actions(centre, board.api);
    cc_sb_actions_to_end(centre, board);
}

} // namespace

int cc3x_main(Bus& bus, const Arguments& arguments)
{
    // The centre has to outlive the rules and the lambda, which hold references to its requests
    // and to the centre itself while cc_main runs.
    Centre centre{kKpan3};
    return cc_main(centre, {cc3x_options(centre.requests), cc3x_usage(), [&] { run_actions(centre, bus); }}, arguments);
}

} // namespace kaldran::boards
