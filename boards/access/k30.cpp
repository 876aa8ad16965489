/*
 * Drives the board through its flag registers and keeps in the state what address calculations
 * need: configuration number, window segments and sizes. Setting a window writes a table index to
 * a base register and records the segment only once that write has succeeded; the functions that
 * read a window rebuild the same fields from the register. Locating a byte relies on these fields,
 * so they must be filled first. The configuration number also decides which register carries
 * status and signals.
 */
#include "boards/access/k30.h"

#include "hardware/isa_config.h"

#include <algorithm>

namespace kaldran::boards {
namespace {

BoardStatus write_smp_region(K30BoardState& board, std::uint8_t index)
{
    // `index` must lie within smp_regions, for the table is read with it after the write. Both
    // callers see to that, with 0 for off or an index just found in the table.
    const BoardStatus written = k30_write_flag(board, FLAG_SMP_BASE, index);
    if (ok(written))
        board.smp_segment = board.revision.smp_regions[index].segment;
    return written;
}

// Despite the names, a window of kDpramSinglePageSize shows the whole DPRAM and needs no page
// selection. Only a kDpramPageSize window on a paged board does.
bool shows_one_dpram_page(const K30BoardState& board)
{
    return board.revision.dpram_paged() && board.dpram_size == kDpramPageSize;
}

BoardResult<FarPointer> reach_dpram(const K30BoardState& board, ByteAddress address)
{
    // Selecting comes first because it also reports a window that is off, before a pointer is made
    // from segment 0.
    if (const BoardStatus selected = k30_select_dpram_page(board, address.value / kDpramPageSize); !ok(selected))
        return selected;
    // With a page size of P, byte P + 4 is at offset 4 of page 1 in a one-page window, but at
    // offset P + 4 where the whole DPRAM shows.
    const std::uint32_t offset = shows_one_dpram_page(board) ? address.value % kDpramPageSize : address.value;
    return FarPointer{board.dpram_segment, static_cast<std::uint16_t>(offset)};
}

BoardResult<FarPointer> reach_semaphore(const K30BoardState& board, unsigned number, unsigned value)
{
    // The older module looks at the window before it looks at its arguments.
    if (!board.revision.dpram_paged() && board.dpram_segment == 0)
        return BRD_E_DPRAM_OFF;
    // Reading passes 0 as its value, so there only the number can be refused.
    if (number >= kDpramSemaphores || value > 1)
        return BRD_E_PARAM;
    return reach_dpram(board, to_byte_address(board.revision.dpram_word(DPRAM_SEMAPHORE0) + number));
}

} // namespace

BoardStatus k30_select_flag(const K30BoardState& board, std::uint8_t selector)
{
    return flag_select(board, selector);
}

BoardStatus k30_write_flag(const K30BoardState& board, std::uint8_t selector, std::uint8_t value)
{
    return flag_write(board, selector, value);
}

BoardResult<std::uint8_t> k30_read_flag(const K30BoardState& board, std::uint8_t selector)
{
    return flag_read(board, selector);
}

BoardResult<DeviceId> k30_read_device_id(const K30BoardState& board)
{
    return flag_read_device_id(board);
}

BoardResult<std::uint8_t> k30_sys_status(const K30BoardState& board)
{
    if (board.cnf_id == kNoConfig)
        return BRD_E_NO_CONFIG;
    const std::uint8_t selector = board.cnf_id == kK31StatusConfig ? FLAG_K31_STATUS : FLAG_SYS_STATUS;
    return flag_bits(flag_read(board, selector), kK30SysStatusMask);
}

BoardResult<bool> k30_sb_error(const K30BoardState& board)
{
    return flag_bit(k30_sys_status(board), SYS_SB_ERROR);
}

BoardResult<bool> k30_sb_ack(const K30BoardState& board)
{
    return flag_bit(k30_sys_status(board), SYS_SB_ACK);
}

BoardResult<bool> k30_dsp_request(const K30BoardState& board)
{
    return flag_bit(k30_sys_status(board), SYS_DSP_RQ);
}

BoardResult<bool> k30_dsp_request_dpram(const K30BoardState& board)
{
    return flag_bit(k30_sys_status(board), SYS_DPRAM_RQ);
}

BoardStatus k30_signal(const K30BoardState& board, HostSignal signal)
{
    if (board.cnf_id == kNoConfig)
        return BRD_E_NO_CONFIG;
    if (board.cnf_id != kK31StatusConfig)
        return flag_signal(board, signal);

    // Here one register takes all three signals, as its data.
    const std::uint8_t saved = board.in8(PORT_FLAG_SELECT);
    if (const BoardStatus selected = flag_select(board, FLAG_K31_STATUS); !ok(selected))
        return selected;
    // Read, this register gives status (see k30_sys_status), so the comparison that flag_write
    // makes with the written value has no place here.
    board.out8(PORT_FLAG_DATA, static_cast<std::uint8_t>(signal));
    return flag_select(board, saved);
}

BoardStatus k30_host_request(const K30BoardState& board)
{
    return k30_signal(board, HostSignal::HostRequest);
}

BoardStatus k30_clear_sb_error(const K30BoardState& board)
{
    return k30_signal(board, HostSignal::ClearSbError);
}

BoardStatus k30_clear_dsp_request(const K30BoardState& board)
{
    return k30_signal(board, HostSignal::ClearDspRequest);
}

BoardStatus k30_read_smp_window(K30BoardState& board)
{
    const BoardResult<std::uint8_t> index = k30_read_flag(board, FLAG_SMP_BASE);
    if (!ok(index) || index.value >= board.revision.smp_regions.size())
        return BRD_E_HARDWARE;
    board.smp_segment = board.revision.smp_regions[index.value].segment;
    return BRD_OK;
}

BoardStatus k30_set_smp_segment(K30BoardState& board, std::uint16_t segment)
{
    if (board.cnf_id == kNoConfig)
        return BRD_E_NO_CONFIG;
    const auto regions = board.revision.smp_regions;
    // Two windows of 16 KB, for example, need an entry that spans 32 KB.
    const auto found = std::ranges::find_if(regions, [&](SmpRegion region) {
        return region.segment == segment && region.span == board.smp_size * board.smp_count;
    });
    if (found == regions.end())
        return BRD_E_PARAM;
    return write_smp_region(board, static_cast<std::uint8_t>(found - regions.begin()));
}

// Writes index 0 without the table search, so the window can be switched off even when no
// configuration is known.
BoardStatus k30_smp_off(K30BoardState& board)
{
    return write_smp_region(board, 0);
}

BoardResult<SbLocation> k30_sb_locate(const K30BoardState& board, ByteAddress address, unsigned window)
{
    if (board.cnf_id == kNoConfig)
        return BRD_E_NO_CONFIG;
    // The checks must stay ahead of the division, for smp_size is 0 in a fresh state.
    if (to_word_address(address).value > kAddressMask)
        return BRD_E_PARAM;
    if (window >= board.smp_count)
        return BRD_E_INCOMPATIBLE;
    // Window #1 follows directly on window #0. With windows of 0x4000 bytes, address 0x9234 is
    // byte 0x1234 of page 2, so it appears at offset 0x1234 in window #0 and at 0x5234 in window
    // #1.
    const auto offset = static_cast<std::uint16_t>(address.value % board.smp_size + window * board.smp_size);
    return SbLocation{static_cast<std::uint16_t>(address.value / board.smp_size), {board.smp_segment, offset}};
}

BoardResult<FarPointer> k30_load_sbpm(const K30BoardState& board, ByteAddress address, unsigned window)
{
    const BoardResult<SbLocation> place = k30_sb_locate(board, address, window);
    if (!ok(place))
        return place.status;
    // Each window has its own mapper, so loading one leaves the page in the other as it was.
    if (const BoardStatus loaded = mapper_load(board, window == 0 ? PORT_SBPM0 : PORT_SBPM1, place.value.page);
        !ok(loaded))
        return loaded;
    return place.value.pointer;
}

BoardStatus k30_read_dpram_window(K30BoardState& board)
{
    const BoardResult<std::uint8_t> base = k30_read_flag(board, FLAG_DPRAM_BASE);
    // A bit that this revision never sets means that the value cannot be trusted as a window base,
    // and the state then keeps its old window.
    const unsigned never_set = board.revision.dpram_paged() ? kDpramUnusedBits : ~unsigned{kDpramDualPageIndex};
    if (!ok(base) || (base.value & never_set) != 0)
        return BRD_E_HARDWARE;
    // The two window sizes index different tables, so the size bit has to be decoded before the
    // index.
    if ((base.value & kDpramSinglePage) != 0) {
        board.dpram_segment = kSmpSegments[base.value & kDpramSinglePageIndex];
        board.dpram_size = kDpramSinglePageSize;
    } else {
        board.dpram_segment = board.revision.dpram_segments[base.value & kDpramDualPageIndex];
        board.dpram_size = kDpramPageSize;
    }
    // Off is recorded as segment 0 with size 0, the same pair that k30_set_dpram_window leaves.
    if (board.dpram_segment == 0)
        board.dpram_size = 0;
    return BRD_OK;
}

BoardStatus k30_set_dpram_window(K30BoardState& board, std::uint16_t segment, std::uint16_t size)
{
    // A board without pages accepts kDpramPageSize alone; the larger size falls through to
    // BRD_E_PARAM.
    const bool single_page = size == kDpramSinglePageSize && board.revision.dpram_paged();
    if (!single_page && size != kDpramPageSize)
        return BRD_E_PARAM;
    const std::optional<std::uint8_t> index =
        single_page ? table_index(kSmpSegments, segment) : table_index(board.revision.dpram_segments, segment);
    if (!index)
        return BRD_E_PARAM;
    // The register is replaced as a whole, so an earlier page selection is not carried over.
    // k30_select_dpram_page sets or clears kDpramPage0 again when a byte is next reached through a
    // one-page window.
    const BoardStatus written =
        k30_write_flag(board, FLAG_DPRAM_BASE, single_page ? *index | kDpramSinglePage : *index);
    if (ok(written)) {
        board.dpram_segment = segment;
        board.dpram_size = segment != 0 ? size : 0;
    }
    return written;
}

BoardStatus k30_dpram_off(K30BoardState& board)
{
    // kDpramPageSize is the size that every revision accepts. Segment 0 is looked up like any
    // other, so dpram_segments must contain it.
    return k30_set_dpram_window(board, 0, kDpramPageSize);
}

BoardStatus k30_select_dpram_page(const K30BoardState& board, unsigned page)
{
    if (board.dpram_segment == 0)
        return BRD_E_DPRAM_OFF;
    if (!shows_one_dpram_page(board))
        return BRD_OK;
    if (page > 1)
        return BRD_E_PARAM;
    // The page bit shares its register with the window's index, so the register is read first and
    // only kDpramPage0 changes: set for page 0, clear for page 1.
    const BoardResult<std::uint8_t> base = k30_read_flag(board, FLAG_DPRAM_BASE);
    if (!ok(base))
        return base.status;
    return k30_write_flag(board, FLAG_DPRAM_BASE, page == 0 ? base.value | kDpramPage0 : base.value & ~kDpramPage0);
}

bool k30_is_dpram_word(const K30Revision& revision, WordAddress address)
{
    const WordAddress semaphores = revision.dpram_word(DPRAM_SEMAPHORE0);
    // The semaphores leave a gap in the range. If they start at word S and there are n of them, S
    // - 1 and S + n are accepted and S to S + n - 1 are not. The host request word is the last one
    // accepted.
    return address < semaphores ||
           (address >= semaphores + kDpramSemaphores && address <= revision.dpram_word(DPRAM_HOST_RQ_WORD));
}

BoardResult<FarPointer> k30_dpram_locate(const K30BoardState& board, ByteAddress address)
{
    if (!k30_is_dpram_word(board.revision, to_word_address(address)))
        return BRD_E_PARAM;
    return reach_dpram(board, address);
}

BoardResult<bool> k30_read_semaphore(const K30BoardState& board, unsigned number)
{
    const BoardResult<FarPointer> place = reach_semaphore(board, number, 0);
    if (!ok(place))
        return place.status;
    // Bit 0 alone is the semaphore's state; the other bits of the word are ignored.
    return (board.bus.read16(place.value.address()) & 1) != 0;
}

BoardStatus k30_write_semaphore(const K30BoardState& board, unsigned number, unsigned value)
{
    const BoardResult<FarPointer> place = reach_semaphore(board, number, value);
    // BRD_OK says that the write was made. The word is not read back.
    if (ok(place))
        board.bus.write16(place.value.address(), static_cast<std::uint16_t>(value));
    return place.status;
}

} // namespace kaldran::boards
