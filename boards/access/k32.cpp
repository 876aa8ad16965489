/*
 * Serves boards with a single SMP window by giving the shared flag and mapper functions this
 * family's tables, masks and address areas. The segment and the ECC base in the state change only
 * after a register has been read or written successfully. Locating a byte uses that segment, so it
 * must be read or set beforehand. The k32 and k3z address functions share one state and differ in
 * the areas they accept and in the page bits that must read back.
 */
#include "boards/access/k32.h"

namespace kaldran::boards {
namespace {

// Works as a mask only while the table's size is a power of two: 4 entries give 3, which covers
// indexes 0 to 3.
constexpr std::uint8_t kEccIndexMask = kEccBases.size() - 1;
constexpr std::uint16_t kWholePage = 0xFFFF;

BoardResult<SbLocation> locate(const K32BoardState& board, std::span<const SbArea> areas, ByteAddress address)
{
    if (!in_sb_areas(areas, to_word_address(address)))
        return BRD_E_PARAM;
    // The window is 32 KB, so byte 0x12345 is at offset 0x2345 of page 2.
    return smp_location(board.smp_segment, address);
}

BoardResult<FarPointer> load_mapper(const K32BoardState& board, BoardResult<SbLocation> place, std::uint16_t decoded)
{
    // Takes the result of the locate step unopened, so a refused address returns here before the
    // mapper is touched.
    if (!ok(place))
        return place.status;
    if (const BoardStatus loaded = mapper_load(board, PORT_SBPM0, place.value.page, decoded); !ok(loaded))
        return loaded;
    return place.value.pointer;
}

} // namespace

BoardStatus k32_select_flag(const K32BoardState& board, std::uint8_t selector)
{
    return flag_select(board, selector);
}

BoardStatus k32_write_flag(const K32BoardState& board, std::uint8_t selector, std::uint8_t value)
{
    return flag_write(board, selector, value);
}

BoardResult<std::uint8_t> k32_read_flag(const K32BoardState& board, std::uint8_t selector)
{
    return flag_read(board, selector);
}

BoardResult<DeviceId> k32_read_device_id(const K32BoardState& board)
{
    return flag_read_device_id(board);
}

BoardResult<std::uint8_t> k32_sys_status(const K32BoardState& board)
{
    return flag_bits(flag_read(board, FLAG_SYS_STATUS), kSysStatusMask);
}

BoardResult<bool> k32_sb_error(const K32BoardState& board)
{
    return flag_bit(k32_sys_status(board), SYS_SB_ERROR);
}

BoardResult<bool> k32_sb_ack(const K32BoardState& board)
{
    return flag_bit(k32_sys_status(board), SYS_SB_ACK);
}

BoardResult<bool> k32_dsp_request(const K32BoardState& board)
{
    return flag_bit(k32_sys_status(board), SYS_DSP_RQ);
}

BoardStatus k32_host_request(const K32BoardState& board)
{
    // Writes the same register that k32_sys_status reads: reading it gives status, writing it
    // makes the request.
    return flag_signal(board, HostSignal::HostRequest);
}

BoardStatus k32_clear_sb_error(const K32BoardState& board)
{
    return flag_signal(board, HostSignal::ClearSbError);
}

BoardStatus k32_clear_dsp_request(const K32BoardState& board)
{
    return flag_signal(board, HostSignal::ClearDspRequest);
}

BoardStatus k32_read_smp_window(K32BoardState& board)
{
    // An index beyond the table fails, and smp_segment then keeps its old value.
    const BoardResult<std::uint16_t> segment = flag_read_entry(board, FLAG_SMP_BASE, kSmpSegments);
    if (ok(segment))
        board.smp_segment = segment.value;
    return segment.status;
}

BoardStatus k32_read_ecc_base(K32BoardState& board)
{
    // Here the mask keeps the index inside kEccBases, so no range check is needed and the
    // register's other bits are ignored.
    const BoardResult<std::uint8_t> index = flag_bits(k32_read_flag(board, FLAG_ECC_BASE), kEccIndexMask);
    if (ok(index))
        board.ecc_base = kEccBases[index.value];
    return index.status;
}

BoardStatus k32_set_smp_segment(K32BoardState& board, std::uint16_t segment)
{
    return flag_write_entry(board, FLAG_SMP_BASE, kSmpSegments, segment, board.smp_segment);
}

BoardStatus k32_set_ecc_base(K32BoardState& board, Port base)
{
    return flag_write_entry(board, FLAG_ECC_BASE, kEccBases, base, board.ecc_base);
}

BoardStatus k32_smp_off(K32BoardState& board)
{
    // Off is an ordinary table entry, so this depends on kSmpSegments containing 0, as k32_ecc_off
    // does on kEccBases.
    return k32_set_smp_segment(board, 0);
}

BoardStatus k32_ecc_off(K32BoardState& board)
{
    return k32_set_ecc_base(board, 0);
}

BoardResult<SbLocation> k32_sb_locate(const K32BoardState& board, ByteAddress address)
{
    return locate(board, kK32SbAreas, address);
}

BoardResult<FarPointer> k32_load_sbpm(const K32BoardState& board, ByteAddress address)
{
    // Page bits outside kK32PageMask are not expected to read back, so the accepted areas must
    // yield pages that fit within it.
    return load_mapper(board, k32_sb_locate(board, address), kK32PageMask);
}

BoardResult<SbLocation> k3z_sb_locate(const K32BoardState& board, ByteAddress address)
{
    return locate(board, kK3ZSbAreas, address);
}

BoardResult<FarPointer> k3z_load_sbpm(const K32BoardState& board, ByteAddress address)
{
    // All 16 page bits must read back here.
    return load_mapper(board, k3z_sb_locate(board, address), kWholePage);
}

} // namespace kaldran::boards
