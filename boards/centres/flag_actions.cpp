/*
 * Shows and sets the flag registers, which are reached through two ports: one takes a selector,
 * and the other then gives access to the data of the register it chose. cc_flag_actions runs the
 * selector actions before the data actions, so -FSR with a value and -FR in one run act on the
 * newly selected register. The system status is read through the board instead, and kStatusBits
 * describes its bits. Where a change is checked, cc_verify follows the line that announces it.
 */
#include "boards/centres/flag_actions.h"

#include <algorithm>

namespace kaldran::boards {
namespace {

constexpr std::size_t kByteDigits = 2;
constexpr std::uint8_t kOneSelector = 0xFF;

// An entry matches when the selector, masked with `decoded`, equals the entry's own. kOneSelector
// keeps all eight bits and so matches a single selector; kFlagGroupMask lets the bits outside it
// vary, so a group of selectors shares one name.
struct NamedFlag {
    std::uint8_t selector;
    std::uint8_t decoded;
    std::string_view name;
};

constexpr NamedFlag kNamedFlags[] = {
    {FLAG_SYS_STATUS, kFlagGroupMask, "Host->DSP request set FLAG RG"},
    {FLAG_CLR_DSP_RQ, kFlagGroupMask, "Clear DSP->Host request FLAG RG"},
    {FLAG_CLR_SB_ERROR, kFlagGroupMask, "Clear SB Error FLAG RG"},
    {FLAG_SMP_BASE, kOneSelector, "ISA SMP base address FLAG RG"},
    {FLAG_DEVICE_ID0, kOneSelector, "device ID#0 FLAG RG"},
    {FLAG_DEVICE_ID1, kOneSelector, "device ID#1 FLAG RG"},
};

// cleared_by is the signal that clears the bit; a bit without one can only be shown.
struct StatusBit {
    Ask group;
    std::uint8_t mask;
    std::string_view label;
    std::optional<HostSignal> cleared_by = {};
};

constexpr StatusBit kStatusBits[] = {
    {Ask::SbAck, SYS_SB_ACK, "SB Acknowledge"},
    {Ask::SbError, SYS_SB_ERROR, "SB Error", HostSignal::ClearSbError},
    {Ask::DspRequest, SYS_DSP_RQ, "DSP->Host Rq", HostSignal::ClearDspRequest},
    {Ask::DpramRequest, SYS_DPRAM_RQ, "DSP->Host Rq /DPRAM"},
};

void cc30_show_selector(Centre& centre, CentreBoard& board)
{
    if (!centre.requests.shown(Ask::Selector))
        return;
    const std::uint8_t selector = board.host().in8(PORT_FLAG_SELECT);
    centre.say("FLAG SELECTOR rg        : %.2Xh (%s)\n", selector, board.flag_name(selector).text);
    centre.exit_value = selector;
}

void cc30_set_selector(Centre& centre, CentreBoard& board)
{
    const auto asked = centre.requests.value(Ask::Selector);
    if (!asked)
        return;
    const auto selector = static_cast<std::uint8_t>(*asked);
    cc_require(flag_select(board.host(), selector));
    centre.say("FLAG SELECTOR rg is set to %.2Xh (%s)\n", selector, board.flag_name(selector).text);
    cc_verify(board.host().in8(PORT_FLAG_SELECT) == selector);
}

// A register without a name is not touched.
std::string valid_flag_name(CentreBoard& board, std::uint8_t selector)
{
    const FlagName name = board.flag_name(selector);
    if (!name.valid)
        cc_fail(CC_E_FLAG_INVALID);
    return name.text;
}

void cc30_show_flag(Centre& centre, CentreBoard& board)
{
    if (!centre.requests.shown(Ask::FlagData))
        return;
    // The selector is taken from the port and not from the options, so -FR needs no -FSR beside
    // it.
    const std::uint8_t selector = board.host().in8(PORT_FLAG_SELECT);
    // This has to come before the data port is read, since it fails for a selector that has no
    // valid name.
    const std::string name = valid_flag_name(board, selector);
    const std::uint8_t data = board.host().in8(PORT_FLAG_DATA);
    centre.say("%-24s: %.2Xh (flag rg #%Xh (%s))\n", centre.profile.flag_data_label, data, selector, name);
    centre.exit_value = data;
}

void cc30_set_flag(Centre& centre, CentreBoard& board)
{
    const auto data = centre.requests.value(Ask::FlagData);
    if (!data)
        return;
    const HostInterface& host = board.host();
    const std::uint8_t selector = host.in8(PORT_FLAG_SELECT);
    const std::string name = valid_flag_name(board, selector);
    // The cast loses nothing, because the rule for -FR takes no more than two hex digits.
    host.out8(PORT_FLAG_DATA, static_cast<std::uint8_t>(*data));
    centre.say("FLAG RG #%Xh (%s) is set to %.2Xh\n", selector, name, *data);
    // Only these two base registers are expected to read back what was written, so no other
    // selector is compared.
    if (selector == FLAG_SMP_BASE || selector == FLAG_DPRAM_BASE)
        cc_verify(host.in8(PORT_FLAG_DATA) == *data);
    if (selector == FLAG_DEVICE_ID0 || selector == FLAG_DEVICE_ID1)
        cc_fail(CC_E_FLAG_READ_ONLY);
}

bool status_line(Centre& centre, const StatusBit& bit, std::uint8_t status)
{
    const bool set = (status & bit.mask) != 0;
    cc_field_line(centre, bit.label, on_off(set));
    return set;
}

void cc30_show_sys_status(Centre& centre, CentreBoard& board)
{
    if (!centre.requests.given(Ask::SysStatus))
        return;
    board.prepare();
    // One read serves every line, so the bits agree with the register value printed above them.
    const std::uint8_t status = board.sys_status();
    cc_register_line(centre, centre.profile.sys_status_label, status);
    for (const StatusBit& bit : kStatusBits) {
        // The DPRAM bit gets a line only where the profile says that the board has a DPRAM.
        if (bit.mask != SYS_DPRAM_RQ || centre.profile.has_dpram)
            status_line(centre, bit, status);
    }
}

void status_bit_actions(Centre& centre, CentreBoard& board, const StatusBit& bit)
{
    if (!centre.requests.given(bit.group))
        return;
    board.prepare();
    // Of the options added here for these bits, only -FE0 and -FH0 carry a value, so a value means
    // clearing. Otherwise the bit is shown, and the exit value is 1 or 0 wherever the bit lies: a
    // set bit with mask 0x40 still gives 1.
    if (bit.cleared_by && centre.requests.value(bit.group)) {
        board.signal(*bit.cleared_by);
        centre.say("%s is cleared\n", bit.label);
        cc_verify((board.sys_status() & bit.mask) == 0);
    } else {
        centre.exit_value = status_line(centre, bit, board.sys_status()) ? 1 : 0;
    }
}

void cc30_host_rq(Centre& centre, CentreBoard& board)
{
    if (!centre.requests.given(Ask::HostRequest))
        return;
    board.prepare();
    board.signal(HostSignal::HostRequest);
    centre.say("Host->DSP Rq is generated\n");
}

} // namespace

void cc_add_flag_options(Rules& rules)
{
    // -FRS and -FD show the single bits as well, so the two sides name each other as conflicts.
    const std::vector<Ask> whole = {Ask::SysStatus};
    const std::vector<Ask> bits = {Ask::SbAck, Ask::SbError, Ask::DspRequest, Ask::DpramRequest};
    // Where a keyword appears twice, the value tells the rules apart: a bare -FSR shows the
    // selector, while -FSR1F sets it to 0x1F.
    rules += Rules{
        {"-FSR", Ask::Selector},
        {"-FSR", Ask::Selector, hex_value(kByteDigits)},
        {"-FR", Ask::FlagData},
        {"-FR", Ask::FlagData, hex_value(kByteDigits)},
        {"-FRDI", Ask::DeviceId},
        {"-FRS", Ask::SysStatus, {}, bits},
        {"-FD", Ask::SysStatus, {}, bits},
        {"-FB", Ask::SbAck, {}, whole},
        {"-FBD", Ask::SbAck, {}, whole},
        {"-FE", Ask::SbError, {}, whole},
        {"-FED", Ask::SbError, {}, whole},
        {"-FE0", Ask::SbError, kOff, whole},
        {"-FH", Ask::DspRequest, {}, whole},
        {"-FHD", Ask::DspRequest, {}, whole},
        {"-FH0", Ask::DspRequest, kOff, whole},
        {"-FM1", Ask::HostRequest},
    };
}

FlagName cc_flag_name(std::uint8_t selector, std::string_view board_name, std::span<const OwnFlag> own)
{
    // The program's own registers are searched first, so they take precedence over a group in
    // kNamedFlags.
    if (const auto found = std::ranges::find(own, selector, &OwnFlag::selector); found != own.end())
        return {std::string(found->name)};
    for (const NamedFlag& flag : kNamedFlags) {
        if ((selector & flag.decoded) == flag.selector)
            return {std::string(flag.name)};
    }
    return {pc_format("invalid %s FLAG RG", board_name), false};
}

void cc_show_device_id(Centre& centre, const CentreBoard& board)
{
    if (!centre.requests.given(Ask::DeviceId))
        return;
    // Type and serial number are joined with two digits each: 0x31 and 0x05 print as 3105h.
    const DeviceId id = cc_require(flag_read_device_id(board.host()));
    centre.say("Device ID#              : %.2X%.2Xh\n", id.type, id.serial);
}

void cc_flag_actions(Centre& centre, CentreBoard& board)
{
    cc30_show_selector(centre, board);
    cc30_set_selector(centre, board);
    cc30_show_flag(centre, board);
    cc30_set_flag(centre, board);
    cc30_show_sys_status(centre, board);
    for (const StatusBit& bit : kStatusBits)
        status_bit_actions(centre, board, bit);
    cc30_host_rq(centre, board);

    // The flag registers that are shown earlier in the run count too.
    std::vector<Ask> group = {Ask::Selector,   Ask::FlagData,     Ask::SysStatus,   Ask::SbAck,     Ask::SbError,
                              Ask::DspRequest, Ask::DpramRequest, Ask::HostRequest, Ask::DspStatus, Ask::Mlock,
                              Ask::Mreset,     Ask::Compat,       Ask::CompatReset};
    // A program that shows the device ID among its flags needs it in this group for the empty
    // line; KPAN30 counts it with its configuration options instead.
    if (centre.profile.device_id_with_flags)
        group.push_back(Ask::DeviceId);
    cc_end_group(centre, group);
}

} // namespace kaldran::boards
