/*
 * Keeps one board's type, I/O base, SMP segment and emulation controller base in K3xApiState and
 * runs the host's operations on it. k3x_open comes first: it looks the device ID up in kModels and
 * fills the state, and a board type of K3X_TYPE_NONE means closed. Most operations go through
 * when_open, which refuses a closed library before the operation runs and stores the resulting
 * status. The register queries build on k3x_read_flag, and k3x_sb_map builds on k3x_sb_pointer and
 * its area check, so the inner call has already stored the status.
 */
#include "boards/access/k3x.h"

#include "hardware/board_tables.h"

#include <algorithm>

namespace kaldran::boards {
namespace {

// One row ties a type to its permitted I/O bases and SB areas. The spans only view those tables,
// so a row owns nothing and boards can share one.
struct BoardModel {
    K3xBoardType type;
    std::string_view name;
    std::span<const std::uint16_t> io_bases;
    std::span<const SbArea> sb_areas;
};

constexpr BoardModel kModels[] = {
    {K3X_TYPE_31, "KALDRAN-31", kK31IoBases, kK31SbAreas},
    {K3X_TYPE_33, "KALDRAN-33", kK31IoBases, kK33SbAreas},
    {K3X_TYPE_31Z, "KALDRAN-31Z", kK30IoBases, kK3ZSbAreas},
    {K3X_TYPE_31M, "KALDRAN-31M", kK31MIoBases, kK3ZSbAreas},
};
// The row for a closed library or an unknown ID. Its empty tables make k3x_nth_io_base give 0 and
// k3x_sb_areas give nothing without a separate test.
constexpr BoardModel kNoModel = {K3X_TYPE_NONE, "", {}, {}};

constexpr Port kLowestIoBase = 0x200;
constexpr Port kHighestIoBase = 0x370;

const BoardModel& model_of(unsigned type)
{
    const auto* found = std::ranges::find(kModels, type, &BoardModel::type);
    return found != std::end(kModels) ? *found : kNoModel;
}

std::uint16_t nth(std::span<const std::uint16_t> table, int index)
{
    // std::ssize keeps the comparison signed, so an index of -1 gives 0 instead of becoming a huge
    // unsigned one.
    return index >= 0 && index < std::ssize(table) ? table[static_cast<std::size_t>(index)] : 0;
}

bool has_ecc(const K3xApiState& api)
{
    return api.board_type == K3X_TYPE_31M;
}

BoardStatus stored(K3xApiState& api, BoardStatus status)
{
    return k3x_set_status(api, status);
}

template <typename Value>
BoardResult<Value> stored(K3xApiState& api, BoardResult<Value> result)
{
    k3x_set_status(api, result.status);
    return result;
}

// The frame of most operations: runs one on an open library only, and stores its status.
template <typename Operation>
auto when_open(K3xApiState& api, Operation operation)
{
    using Result = decltype(operation());
    // Both a plain BoardStatus and a BoardResult can be made from the failure code, so one frame
    // serves both kinds of operation. On a closed library the operation is not called at all.
    return stored(api, api.board_type == K3X_TYPE_NONE ? Result(K3X_E_NOT_OPEN) : operation());
}

// Closes the library in memory only. The last status and the error flag stay, so a caller can
// still ask why an open failed.
void forget_board(K3xApiState& api)
{
    api.board_type = K3X_TYPE_NONE;
    api.smp_segment = 0;
    api.io_base = 0;
    api.emu_base = 0;
}

// Fills the state from the board at io_base, and leaves the selector to the caller.
BoardStatus identify_board(K3xApiState& api)
{
    if (!ok(flag_select(api, FLAG_DEVICE_ID1)))
        return K3X_E_NOT_FOUND;
    // The ID moves to the high byte to match K3xBoardType: a byte of 12h would be looked up as
    // 1200h.
    const BoardModel& model = model_of(unsigned{api.in8(PORT_FLAG_DATA)} << 8);
    if (model.type == K3X_TYPE_NONE)
        return K3X_E_NOT_FOUND;
    // A known board is still refused at an I/O base that its own model's table lacks.
    if (!table_index(model.io_bases, api.io_base))
        return K3X_E_PARAM;
    // Must precede the choice of emulator base below, because has_ecc goes by the type. If a later
    // read fails, the state is half filled until k3x_open clears it.
    api.board_type = model.type;

    const BoardResult<std::uint16_t> segment = flag_read_entry(api, FLAG_SMP_BASE, kSmpSegments);
    if (!ok(segment))
        return segment.status;
    api.smp_segment = segment.value;

    // Only a KALDRAN-31M is asked for its base; for the others the default becomes a successful
    // result.
    const BoardResult<Port> emulator = has_ecc(api) ? flag_read_entry(api, FLAG_ECC_BASE, kEccBases) : kDefaultEmuBase;
    api.emu_base = emulator.value;
    return emulator.status;
}

// The port counts from emu_base, so the write goes to the bus directly. The write itself is the
// command, with 0 as its data. Base 0 means no controller and is refused before any port is
// touched; storing the status is left to the callers.
BoardStatus strobe_emulator(const K3xApiState& api, std::uint16_t port)
{
    if (api.emu_base == 0)
        return K3X_E_NOT_ALLOWED;
    api.bus.out8(port_at(api.emu_base, port), 0);
    return K3X_OK;
}

BoardStatus ecc_allocated(const K3xApiState& api)
{
    return api.emu_base != 0 ? K3X_OK : K3X_E_NOT_ALLOWED;
}

} // namespace

// Forgets the previous board first, so every failure ends closed. A base outside 200h to 370h,
// such as 1F0h, is refused before any port is read.
BoardStatus k3x_open(K3xApiState& api, Port io_base)
{
    forget_board(api);
    if (io_base % kIoBaseStep != 0 || io_base < kLowestIoBase || io_base > kHighestIoBase)
        return stored(api, K3X_E_PARAM);

    api.io_base = io_base;
    // Identification moves the flag selector, so the old value is read first and written back even
    // when no board was found.
    const std::uint8_t saved = api.in8(PORT_FLAG_SELECT);
    const BoardStatus identified = identify_board(api);
    const BoardStatus restored = flag_select(api, saved);
    // A failed identification outranks a failed restore, but either one closes the library again.
    const BoardStatus status = ok(identified) ? restored : identified;
    if (!ok(status))
        forget_board(api);
    return stored(api, status);
}

BoardStatus k3x_close(K3xApiState& api)
{
    forget_board(api);
    return stored(api, K3X_OK);
}

Port k3x_io_base(const K3xApiState& api)
{
    return api.io_base;
}

std::uint16_t k3x_smp_segment(const K3xApiState& api)
{
    return api.smp_segment;
}

K3xBoardType k3x_board_type(const K3xApiState& api)
{
    return api.board_type;
}

Port k3x_emu_base(const K3xApiState& api)
{
    return api.emu_base;
}

Port k3x_nth_io_base(const K3xApiState& api, int index)
{
    return nth(model_of(api.board_type).io_bases, index);
}

std::uint16_t k3x_nth_smp_segment(int index)
{
    return nth(kSmpSegments, index);
}

Port k3x_nth_ecc_slot(int index)
{
    return nth(kEccBases, index);
}

Port k3x_nth_emu_base(int index)
{
    return nth(kEmuctlBases, index);
}

BoardResult<std::string_view> k3x_board_name(K3xApiState& api)
{
    return when_open(api, [&] { return BoardResult(model_of(api.board_type).name); });
}

BoardResult<DeviceId> k3x_read_device_id(K3xApiState& api)
{
    return when_open(api, [&] { return flag_read_device_id(api); });
}

BoardStatus k3x_select_flag(K3xApiState& api, std::uint8_t selector)
{
    return when_open(api, [&] { return flag_select(api, selector); });
}

BoardStatus k3x_write_flag(K3xApiState& api, std::uint8_t selector, std::uint8_t value)
{
    return when_open(api, [&] { return flag_write(api, selector, value); });
}

BoardResult<std::uint8_t> k3x_read_flag(K3xApiState& api, std::uint8_t selector)
{
    return when_open(api, [&] { return flag_read(api, selector); });
}

BoardResult<std::uint8_t> k3x_sys_status(K3xApiState& api)
{
    return flag_bits(k3x_read_flag(api, FLAG_SYS_STATUS), kSysStatusMask);
}

BoardResult<bool> k3x_sb_error(K3xApiState& api)
{
    return flag_bit(k3x_sys_status(api), SYS_SB_ERROR);
}

BoardResult<bool> k3x_sb_ack(K3xApiState& api)
{
    return flag_bit(k3x_sys_status(api), SYS_SB_ACK);
}

BoardResult<bool> k3x_dsp_request(K3xApiState& api)
{
    return flag_bit(k3x_sys_status(api), SYS_DSP_RQ);
}

// The one path for the three signals below, which need no open test or status handling of their
// own.
BoardStatus k3x_signal(K3xApiState& api, HostSignal signal)
{
    return when_open(api, [&] { return flag_signal(api, signal); });
}

BoardStatus k3x_host_request(K3xApiState& api)
{
    return k3x_signal(api, HostSignal::HostRequest);
}

BoardStatus k3x_clear_dsp_request(K3xApiState& api)
{
    return k3x_signal(api, HostSignal::ClearDspRequest);
}

BoardStatus k3x_clear_sb_error(K3xApiState& api)
{
    return k3x_signal(api, HostSignal::ClearSbError);
}

BoardResult<std::uint8_t> k3x_read_compat(K3xApiState& api)
{
    return k3x_read_flag(api, FLAG_COMPAT);
}

BoardResult<bool> k3x_compat_reset_enable(K3xApiState& api)
{
    return flag_bit(k3x_read_compat(api), DSP_PXSX_SFT_RESET_EN);
}

BoardStatus k3x_set_compat_reset_enable(K3xApiState& api, unsigned enable)
{
    return when_open(api, [&] {
        if (enable > 1)
            return K3X_E_PARAM;
        const BoardResult<std::uint8_t> compat = flag_read(api, FLAG_COMPAT);
        if (!ok(compat))
            return compat.status;
        // Clears only the enable bit, then sets it again if enable is 1: the product is the bit's
        // mask for 1 and 0 for 0. This is why larger values are refused above, as they would reach
        // other bits.
        const unsigned others = compat.value & ~unsigned{DSP_PXSX_SFT_RESET_EN};
        return flag_write(api, FLAG_COMPAT, static_cast<std::uint8_t>(others | enable * DSP_PXSX_SFT_RESET_EN));
    });
}

BoardResult<std::uint8_t> k3x_dsp_status(K3xApiState& api)
{
    return flag_bits(k3x_read_flag(api, FLAG_DSP_STATUS), kDspStatusMlock | kDspStatusMreset);
}

BoardResult<bool> k3x_mlock(K3xApiState& api)
{
    return flag_bit(k3x_dsp_status(api), kDspStatusMlock);
}

BoardResult<bool> k3x_mreset(K3xApiState& api)
{
    return flag_bit(k3x_dsp_status(api), kDspStatusMreset);
}

std::span<const SbArea> k3x_sb_areas(const K3xApiState& api)
{
    return model_of(api.board_type).sb_areas;
}

BoardStatus k3x_check_word_area(const K3xApiState& api, WordAddress address)
{
    // Tested here because this function bypasses when_open; a closed library's empty area list
    // could not tell the two failures apart.
    if (api.board_type == K3X_TYPE_NONE)
        return K3X_E_PARAM;
    return in_sb_areas(k3x_sb_areas(api), address) ? K3X_OK : K3X_E_SB_AREA;
}

BoardStatus k3x_check_byte_area(K3xApiState& api, ByteAddress address)
{
    return when_open(api, [&] { return k3x_check_word_area(api, to_word_address(address)); });
}

BoardStatus k3x_set_smp_segment(K3xApiState& api, std::uint16_t segment)
{
    return when_open(api, [&] { return flag_write_entry(api, FLAG_SMP_BASE, kSmpSegments, segment, api.smp_segment); });
}

BoardStatus k3x_smp_off(K3xApiState& api)
{
    return k3x_set_smp_segment(api, 0);
}

BoardResult<SbLocation> k3x_sb_pointer(K3xApiState& api, ByteAddress address)
{
    // The check has stored its own status, success included, so only the switched-off window below
    // needs storing again.
    if (const BoardStatus checked = k3x_check_byte_area(api, address); !ok(checked))
        return checked;
    if (api.smp_segment == 0)
        return stored(api, K3X_E_SMP_OFF);
    return smp_location(api.smp_segment, address);
}

BoardResult<FarPointer> k3x_sb_map(K3xApiState& api, ByteAddress address)
{
    const BoardResult<SbLocation> place = k3x_sb_pointer(api, address);
    if (!ok(place))
        return place.status;
    // Loaded only after every check has passed, so a refused address leaves the mapper alone.
    // Mapping another page reloads the same mapper, so finish with an earlier pointer first.
    api.out16(PORT_SBPM0, place.value.page);
    return place.value.pointer;
}

BoardResult<Port> k3x_get_emu_base(K3xApiState& api)
{
    if (api.board_type == K3X_TYPE_NONE)
        return stored(api, K3X_E_NOT_OPEN);
    return api.emu_base;
}

BoardStatus k3x_set_emu_base(K3xApiState& api, Port base)
{
    return when_open(api, [&] {
        if (has_ecc(api))
            return flag_write_entry(api, FLAG_ECC_BASE, kEccBases, base, api.emu_base);
        // On a board without an ECC this changes only the library's note of the address and
        // touches no port. A base that kEmuctlBases lacks leaves the old one in place.
        if (!table_index(kEmuctlBases, base))
            return K3X_E_PARAM;
        api.emu_base = base;
        return K3X_OK;
    });
}

BoardStatus k3x_emu_reset(K3xApiState& api)
{
    return when_open(api, [&] { return strobe_emulator(api, EMC_PORT_RESET); });
}

BoardStatus k3x_emu_external(K3xApiState& api)
{
    // A closed library has no ECC and an emu_base of 0, so it takes the second branch and gets
    // K3X_E_NOT_ALLOWED.
    return has_ecc(api) ? k3x_set_emu_base(api, 0) : stored(api, strobe_emulator(api, EMC_PORT_EXTERNAL));
}

BoardStatus k3x_emu_onboard(K3xApiState& api)
{
    return stored(api, has_ecc(api) ? ecc_allocated(api) : strobe_emulator(api, EMC_PORT_ONBOARD));
}

BoardResult<bool> k3x_emu_state(K3xApiState& api)
{
    // Success here is a bare K3X_OK, which BoardResult<bool> takes as a status, so the value stays
    // false. Unlike the port read below, this path stores its status.
    if (api.board_type == K3X_TYPE_NONE || has_ecc(api))
        return when_open(api, [&] { return ecc_allocated(api); });
    return (api.bus.in8(port_at(api.emu_base, EMC_PORT_ONBOARD)) & kEmcOnboard) != 0;
}

} // namespace kaldran::boards
