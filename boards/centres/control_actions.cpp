/*
 * Shows and changes the fields of the CONTROL port. Apart from cc_change_reset, an action does
 * nothing until centre.requests holds its option. Showing a single field reads the port, prints a
 * line and leaves the value in centre.exit_value, so the last field shown decides it. A change
 * goes through change_field, which writes the field, announces it and reads the port back. The
 * show of a field runs before its change, so it gives the earlier value.
 */
#include "boards/centres/control_actions.h"

#include <bit>

namespace kaldran::boards {
namespace {

// One row serves four keywords: "-CG" gives -CG and -CGD, which show the bit, and -CG0 and -CG1,
// which clear and set it.
struct ControlBit {
    std::string_view keyword;
    Ask group;
    std::uint8_t mask;
    std::string_view label;
};

constexpr ControlBit kControlBits[] = {
    {"-CG", Ask::Glock, CTL_GLOCK, "SB G-LOCK"},
    {"-CL", Ask::Lock, CTL_LOCK, "SB LOCK"},
    {"-CIE", Ask::IeSbError, CTL_IE_SB_ERROR, "SB Error IE"},
    {"-CIM", Ask::IeDspRequest, CTL_IE_DSP_RQ, "DSP->Host Rq IE"},
};

// By the value of CTL_CYCLE.
constexpr std::string_view kCycleStates[] = {"8-bit words (BYTES)", "16-bit words", "32-bit words", "32-bit words"};
// There is no fourth entry, since -CCB, -CCH and -CCW are the only ways to ask for a format, while
// a read can also find the fourth state.
constexpr std::string_view kCycleChanges[] = {"8-bit words (BYTE)", "16-bit words", "32-bit words"};

// These are both the conflicts of -C and the group that cc_end_control_group ends, so a new field
// has to be added here too.
std::vector<Ask> control_groups()
{
    return {Ask::Control, Ask::Reset, Ask::Cycle, Ask::Glock, Ask::Lock, Ask::IeSbError, Ask::IeDspRequest};
}

// Moves the field down to bit 0 so that it can index a table: with a field of 0x18, a control
// value of 0x50 gives 0x10 and then 2.
std::uint8_t field_value(std::uint8_t control, std::uint8_t field)
{
    return static_cast<std::uint8_t>((control & field) >> std::countr_zero(field));
}

// Each of these gives the value that it has shown.
std::uint8_t reset_line(Centre& centre, std::uint8_t control)
{
    const std::uint8_t state = field_value(control, centre.profile.reset_field);
    cc_field_line(centre, "DSP reset", centre.profile.reset_states[state]);
    return state;
}

std::uint8_t cycle_line(Centre& centre, std::uint8_t control)
{
    const std::uint8_t format = field_value(control, CTL_CYCLE);
    cc_field_line(centre, "SB cycle format", kCycleStates[format]);
    return format;
}

std::uint8_t bit_line(Centre& centre, const ControlBit& bit, std::uint8_t control)
{
    const std::uint8_t state = field_value(control, bit.mask);
    cc_field_line(centre, bit.label, on_off(state != 0));
    return state;
}

// prepare has to come before the host is used, for reads and writes alike. A caller of
// cc_change_reset, which takes the host itself, must see to this first.
const HostInterface& prepared(CentreBoard& board)
{
    board.prepare();
    return board.host();
}

std::uint8_t read_control(CentreBoard& board)
{
    return prepared(board).in8(PORT_CONTROL);
}

// The value must already lie in the field's own bits, because the check compares it with the
// masked port without shifting. The announcement comes before that check, so it is printed even
// when the check fails.
void change_field(Centre& centre, const HostInterface& host, std::uint8_t field, std::uint8_t value,
                  std::string_view announcement)
{
    control_set(host, field, value);
    centre.say("%s\n", announcement);
    cc_verify((host.in8(PORT_CONTROL) & field) == value);
}

void cc30_show_cycle(Centre& centre, CentreBoard& board)
{
    if (centre.requests.shown(Ask::Cycle))
        centre.exit_value = cycle_line(centre, read_control(board));
}

void cc30_set_cycle(Centre& centre, CentreBoard& board)
{
    if (const auto asked = centre.requests.value(Ask::Cycle)) {
        const auto format = static_cast<std::uint8_t>(*asked);
        // The format is already in its place within CONTROL, so it is written as it is and shifted
        // down only to index the table.
        change_field(centre, prepared(board), CTL_CYCLE, format,
                     pc_format("SB Cycle format is set to %s", kCycleChanges[field_value(format, CTL_CYCLE)]));
    }
}

void bit_actions(Centre& centre, CentreBoard& board, const ControlBit& bit)
{
    if (centre.requests.shown(bit.group))
        centre.exit_value = bit_line(centre, bit, read_control(board));
    if (const auto asked = centre.requests.value(bit.group)) {
        const bool on = *asked == kOn;
        change_field(centre, prepared(board), bit.mask, on ? bit.mask : 0,
                     pc_format("%s is set to %s", bit.label, on_off(on)));
    }
}

} // namespace

void cc_add_control_options(Rules& rules)
{
    const std::vector<Ask> whole = {Ask::Control};
    rules += Rules{
        {"-C", Ask::Control, {}, control_groups()},
        {"-CD", Ask::Control, {}, control_groups()},
        {"-CR", Ask::Reset, {}, whole},
        {"-CRD", Ask::Reset, {}, whole},
        {"-CR0", Ask::Reset, kControlRun, whole},
        {"-CR1", Ask::Reset, kControlReset, whole},
        {"-CC", Ask::Cycle, {}, whole},
        {"-CCD", Ask::Cycle, {}, whole},
        {"-CCB", Ask::Cycle, kCycleByte, whole},
        {"-CCH", Ask::Cycle, kCycleHalfWord, whole},
        {"-CCW", Ask::Cycle, kCycleWord, whole},
    };
    for (const ControlBit& bit : kControlBits) {
        const std::string keyword(bit.keyword);
        rules.push_back({keyword, bit.group, {}, whole});
        rules.push_back({keyword + "D", bit.group, {}, whole});
        rules.push_back({keyword + "0", bit.group, kOff, whole});
        rules.push_back({keyword + "1", bit.group, kOn, whole});
    }
}

void cc30_show_control(Centre& centre, CentreBoard& board)
{
    if (centre.requests.given(Ask::Control)) {
        // One read serves all the lines, so they describe the same moment; the exit value is left
        // alone.
        const std::uint8_t control = read_control(board);
        cc_register_line(centre, "CONTROL rg", control);
        reset_line(centre, control);
        cycle_line(centre, control);
        for (const ControlBit& bit : kControlBits)
            bit_line(centre, bit, control);
    }
}

void cc30_show_reset(Centre& centre, CentreBoard& board)
{
    if (centre.requests.shown(Ask::Reset))
        centre.exit_value = reset_line(centre, read_control(board));
}

void cc_set_reset(Centre& centre, CentreBoard& board)
{
    if (const auto asked = centre.requests.value(Ask::Reset))
        cc_change_reset(centre, prepared(board), "set ", static_cast<std::uint8_t>(*asked));
}

void cc_change_reset(Centre& centre, const HostInterface& host, std::string_view verb, std::uint8_t value)
{
    // The value indexes this table and is also written unshifted, so the reset field has to start
    // at bit 0. 0 is RESET, 1 is RUN, and kControlResetByEmulator is the only other value that may
    // be passed.
    const std::string_view changes[] = {"to 'ON' (DSP is in the 'RESET' state)", "to 'OFF' (DSP is in the 'RUN' state)",
                                        centre.profile.reset_states[kControlResetByEmulator]};
    change_field(centre, host, centre.profile.reset_field, value, pc_format("DSP RESET is %s%s", verb, changes[value]));
}

void cc_control_fields(Centre& centre, CentreBoard& board)
{
    cc30_show_cycle(centre, board);
    cc30_set_cycle(centre, board);
    for (const ControlBit& bit : kControlBits)
        bit_actions(centre, board, bit);
}

// KPAN30 calls the same steps itself, with cc30_set_reset in the place of cc_set_reset.
void cc_control_actions(Centre& centre, CentreBoard& board)
{
    cc30_show_control(centre, board);
    cc30_show_reset(centre, board);
    cc_set_reset(centre, board);
    cc_control_fields(centre, board);
}

void cc_end_control_group(Centre& centre)
{
    cc_end_group(centre, control_groups());
}

} // namespace kaldran::boards
