// KPAN32, the KALDRAN-32's control centre: its options and the order of their actions.
#include "boards/access/k32.h"
#include "boards/centres/centres.h"
#include "boards/centres/common_options.h"
#include "boards/centres/control_actions.h"
#include "boards/centres/emulator_actions.h"
#include "boards/centres/error_texts.h"
#include "boards/centres/flag_actions.h"
#include "boards/centres/sb_actions.h"
#include "boards/centres/usage.h"

namespace kaldran::boards {
namespace {

constexpr CentreProfile kKpan32 = {
    .board_name = "KALDRAN-32L",
    .version = "v.1.1B",
    .error_text = cc32_error_text,
    .reset_states = {"ON  (DSP is in RESET state)", "OFF (DSP is in RUN state)"},
};

constexpr OwnFlag kKpan32Flags[] = {
    {FLAG_K31_STATUS, kK31StatusFlagName},
    {FLAG_ECC_BASE, kEccBaseFlagName},
};

FlagName cc32_flag_name(std::uint8_t selector)
{
    return cc_flag_name(selector, kKpan32.board_name, kKpan32Flags);
}

struct Kpan32Board final : CentreBoard {
    K32BoardState state;

    Kpan32Board(Bus& bus, Port io_base) : state{{bus, io_base}} {}

    const HostInterface& host() const override { return state; }
    FlagName flag_name(std::uint8_t selector) override { return cc32_flag_name(selector); }
    std::uint8_t sys_status() override { return cc_require(k32_sys_status(state)); }
    void signal(HostSignal signal) override { cc_require(flag_signal(state, signal)); }
    void set_smp_segment(std::uint16_t segment) override { cc_require(k32_set_smp_segment(state, segment)); }
    FarPointer map_sb(ByteAddress address, unsigned) override { return cc_require(k32_load_sbpm(state, address)); }

    std::uint16_t smp_segment() override
    {
        cc_require(k32_read_smp_window(state));
        return state.smp_segment;
    }
};

Rules cc32_options(Requests& requests)
{
    Rules rules = cc_common_options(requests, {io_base_value(kK31IoBases), segment_value(kSmpSegments),
                                               [](WordAddress word) { return in_sb_areas(kK32SbAreas, word); }});
    const std::vector<Ask> ecc_options = {Ask::Ecc, Ask::EmuBase, Ask::EmuConnect};
    cc_add_emulator_options(rules, ecc_options);
    rules.push_back({"-EI", Ask::EmuConnect, kOnboardDsp, ecc_options});
    rules.push_back({"-EX", Ask::EmuConnect, kExternalDsp, ecc_options});
    return rules;
}

void check_board(const K32BoardState& state)
{
    const BoardResult<DeviceId> id = k32_read_device_id(state);
    if (!ok(id) || id.value.type != kDeviceId32L)
        cc_fail(CC_E_NOT_FOUND);
}

void ecc_actions(Centre& centre, K32BoardState& state)
{
    if (!centre.requests.any_given({Ask::Ecc, Ask::EmuBase, Ask::EmuConnect, Ask::EmuReset}))
        return;
    cc_require(k32_read_ecc_base(state));
    const Ecc ecc = {state.ecc_base, [&state](Port base) { return k32_set_ecc_base(state, base); },
                     "ECC is allocated to default %XH I/O base address\n"};
    cc_ecc_base_actions(centre, ecc);
    if (!centre.requests.given(Ask::EmuBase))
        cc_ecc_connect(centre, ecc);
    cc_emulator_reset(centre, state.bus, "ECC", state.ecc_base);
    centre.say("\n");
}

void mapper_actions(Centre& centre, K32BoardState& state)
{
    if (centre.requests.given(Ask::Mappers))
        cc_mapper_line(centre, "", state.in16(PORT_SBPM0) & kK32PageMask, kSmpWindowSize);
    if (const auto asked = centre.requests.value(Ask::Mapper0)) {
        const WordAddress word(*asked);
        cc_require(k32_read_smp_window(state));
        cc_load_mapper(centre, state, {.decoded = kK32PageMask}, word,
                       cc_require(k32_sb_locate(state, to_byte_address(word))));
    }
}

void run_actions(Centre& centre, Bus& bus)
{
    Kpan32Board board(bus, cc_io_base(centre));
    check_board(board.state);

    cc_window_actions(centre, board);

    cc_control_actions(centre, board);
    cc_end_control_group(centre);

    cc_flag_actions(centre, board);
    ecc_actions(centre, board.state);
    mapper_actions(centre, board.state);
    cc_sb_actions_to_end(centre, board);
}

} // namespace

int cc32_main(Bus& bus, const Arguments& arguments)
{
    Centre centre{kKpan32};
    return cc_main(centre, {cc32_options(centre.requests), cc32_usage(), [&] { run_actions(centre, bus); }}, arguments);
}

} // namespace kaldran::boards
