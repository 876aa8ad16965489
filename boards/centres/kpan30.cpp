// KPAN30 and KPAN30A, the KALDRAN-30's control centres: their options and the order of their actions.
#include "boards/centres/centres.h"
#include "boards/centres/common_options.h"
#include "boards/centres/control_actions.h"
#include "boards/centres/error_texts.h"
#include "boards/centres/flag_actions.h"
#include "boards/centres/kpan30_actions.h"
#include "boards/centres/kpan30_dpram.h"
#include "boards/centres/sb_actions.h"
#include "boards/centres/usage.h"
#include "hardware/isa_config.h"

namespace kaldran::boards {
namespace {

// Limits the folders of both -ICF and -CRF.
constexpr std::size_t kLongestFolder = 96;
constexpr std::size_t kConfigDigits = 2;

// Builds what the profiles of KPAN30 and KPAN30A have in common, with the differing texts as
// arguments. The reset states are indexed by the value of the reset field: 0 and 3 both read as
// RESET, 1 is RUN and 2 is control by the emulator.
constexpr CentreProfile kpan30_profile(std::string_view version, std::string_view under_emuctl,
                                       std::string_view default_window_note)
{
    constexpr std::string_view kInReset = "ON  (DSP is in RESET state)";
    return {
        .board_name = "KALDRAN-30",
        .version = version,
        .error_text = cc30_error_text,
        .reset_field = CTL_RESET,
        .reset_states = {kInReset, "OFF (DSP is in RUN state)", under_emuctl, kInReset},
        .has_dpram = true,
        .default_window_note = default_window_note,
    };
}

// The two programs differ only in their builds; the options and actions are shared and take the
// build, or its revision, where it matters.
constexpr Kpan30Build kKpan30 = {
    .profile = kpan30_profile("v.2.1", "under EMUCTL control", "will turn off on exit"),
    .revision = kK30Revision,
    .program_name = "KPAN30",
    .emuctl_name = "EMUCTL",
    .external_dsp = "QDSPxx",
    .onboard_dsp_in_usage = "on-board QDSP30 DSP",
};

constexpr Kpan30Build kKpan30A = {
    .profile = kpan30_profile("v.1.1B", "under EMUCTL-30 control", "will be switched off on exit"),
    .revision = kK30ARevision,
    .program_name = "KPAN30A",
    .emuctl_name = "EMUCTL-30",
    .external_dsp = "QDSP3x",
    .onboard_dsp_in_usage = "the on-board QDSP30 DSP",
};

// The SB areas are a fixed table for this board, so the option rules can refuse an address without
// asking the hardware.
bool is_sb_word(WordAddress word)
{
    return in_sb_areas(kK30SbAreas, word);
}

// The folder of the "$CR$" file, which only follows the two options that use the file.
ValueSyntax cr_folder_value(Requests& requests)
{
    return {1, kLongestFolder, [&requests](std::string_view folder) {
                // While no reset option has come, the value counts as kControlReset, which is
                // refused. So -CRF is accepted after -CRE or -CRS, but on its own, ahead of them
                // or after -CR1 it gives Duplicate.
                const std::uint32_t reset = requests.value(Ask::Reset).value_or(kControlReset);
                if (reset != kControlResetByEmulator && reset != kRestoreReset)
                    return OptionValue{OptionStatus::Duplicate};
                requests.cr_folder = folder;
                return OptionValue{};
            }};
}

// -ba0, -ba0l, -b0d and -b0w, or the same with 1.
void add_window_options(Rules& rules, Requests& requests, unsigned window)
{
    // Each window has a mapper group of its own, but the dumps and writes of both windows share
    // Ask::SbDump and Ask::SbWrite, so the window number is handed to their value syntax as well.
    const Ask mapper = window == 0 ? Ask::Mapper0 : Ask::Mapper1;
    const std::vector<Ask> pages = {Ask::Mappers, Ask::SbDump, Ask::SbWrite};
    const std::vector<Ask> mappers = {Ask::Mappers, mapper};
    rules.push_back({pc_format("-BA%u", window), mapper, {}, pages});
    rules.push_back({pc_format("-BA%uL", window), mapper, cc_address_value(is_sb_word), pages});
    rules.push_back(
        {pc_format("-B%uD", window), Ask::SbDump, cc_range_value(is_sb_word, requests.sb_dump, window), mappers});
    rules.push_back(
        {pc_format("-B%uW", window), Ask::SbWrite, cc_write_value(is_sb_word, requests.sb_write, window), mappers});
}

Rules cc30_options(Requests& requests, const K30Revision& revision)
{
    Rules rules = cc_common_options(requests, {io_base_value(kK30IoBases), k30_smp_segment_value(), is_sb_word});
    // The number must be below the count of configurations: if there were four, 0 to 3 would pass
    // and 4 would be refused.
    const auto is_config = [](std::uint32_t number) { return number < kK30IsaConfigs.size(); };
    // -CRE and -CRS share Ask::Reset with -CR0 and -CR1, so cc30_set_reset has a single value to
    // look at for all four.
    rules += Rules{
        {"-IC", Ask::Config},
        {"-IC", Ask::Config, hex_value(kConfigDigits, is_config)},
        {"-ICF", Ask::IcFolder, text_value(kLongestFolder, requests.ic_folder)},
        {"-CRE", Ask::Reset, kControlResetByEmulator, {Ask::Control}},
        {"-CRS", Ask::Reset, kRestoreReset, {Ask::Control}},
        {"-CRF", Ask::CrFolder, cr_folder_value(requests)},
        {"-EP", Ask::EmuBase, io_base_value(kEmuctlBases)},
        {"-EI", Ask::EmuConnect, kOnboardDsp},
        {"-EX", Ask::EmuConnect, kExternalDsp},
        {"-ER", Ask::EmuReset},
    };
    add_window_options(rules, requests, 0);
    add_window_options(rules, requests, 1);
    cc30_add_dpram_options(rules, requests, revision);
    return rules;
}

void run_actions(const Kpan30Build& build, Centre& centre, Bus& bus)
{
    Kpan30Board board(build, centre, bus);

    // Configuration, SMP and DPRAM come first, so that the later actions work with what is set
    // here.
    cc30_show_config(centre, board);
    cc30_set_config(centre, board);
    cc_show_smp(centre, board);
    cc30_set_smp(centre, board);
    cc30_show_dpram(centre, board.state);
    cc30_set_dpram(centre, board.state);
    cc_show_device_id(centre, board);
    cc_end_group(centre, {Ask::Config, Ask::Smp, Ask::Dpram, Ask::DeviceId});

    // cc_control_actions is not used here, because its cc_set_reset writes the asked value
    // straight into the field, while -CRS asks for a restore.
    cc30_show_control(centre, board);
    cc30_show_reset(centre, board);
    cc30_set_reset(centre, board);
    cc_control_fields(centre, board);
    cc_end_control_group(centre);

    cc_flag_actions(centre, board);

    cc30_emuctl_connect(centre, board);
    cc30_emuctl_reset(centre, board);
    cc_end_group(centre, {Ask::EmuConnect, Ask::EmuReset});

    cc30_mapper_actions(centre, board);
    cc_sb_actions(centre, board);
    cc30_dpram_actions(centre, board);

    // Both are closed last, after the actions that may need them. The results are stored first
    // because a || between the two calls would skip cc30_dpram_off whenever cc_smp_off gave true.
    const bool smp_closed = cc_smp_off(centre, board);
    const bool dpram_closed = cc30_dpram_off(centre, board);
    if (smp_closed || dpram_closed)
        centre.say("\n");
}

int run_build(const Kpan30Build& build, Bus& bus, const Arguments& arguments)
{
    // The rules and the lambda refer to the centre, so it is made before them and lives until
    // cc_main has returned.
    Centre centre{build.profile};
    const CentreProgram program = {cc30_options(centre.requests, build.revision), cc30_usage(build),
                                   [&] { run_actions(build, centre, bus); }};
    return cc_main(centre, program, arguments);
}

} // namespace

int cc30_main(Bus& bus, const Arguments& arguments)
{
    return run_build(kKpan30, bus, arguments);
}

int cc30a_main(Bus& bus, const Arguments& arguments)
{
    return run_build(kKpan30A, bus, arguments);
}

} // namespace kaldran::boards
