// The KALDRAN-32L board layer, which also serves the KALDRAN-3xZ boards: flags, requests, the SMP window and the ECC.
#pragma once

#include "boards/access/host_interface.h"
#include "hardware/address.h"

namespace kaldran::boards {

struct K32BoardState : HostInterface {
    std::uint16_t smp_segment = 0; // 0: off, or not yet read
    Port ecc_base = 0;             // 0: off, or not yet read
};

[[nodiscard]] BoardStatus k32_select_flag(const K32BoardState& board, std::uint8_t selector);
[[nodiscard]] BoardStatus k32_write_flag(const K32BoardState& board, std::uint8_t selector, std::uint8_t value);
BoardResult<std::uint8_t> k32_read_flag(const K32BoardState& board, std::uint8_t selector);
BoardResult<DeviceId> k32_read_device_id(const K32BoardState& board);

BoardResult<std::uint8_t> k32_sys_status(const K32BoardState& board);
BoardResult<bool> k32_sb_error(const K32BoardState& board);
BoardResult<bool> k32_sb_ack(const K32BoardState& board);
BoardResult<bool> k32_dsp_request(const K32BoardState& board);
[[nodiscard]] BoardStatus k32_host_request(const K32BoardState& board);
[[nodiscard]] BoardStatus k32_clear_sb_error(const K32BoardState& board);
[[nodiscard]] BoardStatus k32_clear_dsp_request(const K32BoardState& board);

// Read smp_segment and ecc_base back from the board.
[[nodiscard]] BoardStatus k32_read_smp_window(K32BoardState& board);
[[nodiscard]] BoardStatus k32_read_ecc_base(K32BoardState& board);

// 0 means off; any other value that kSmpSegments or kEccBases lacks is BRD_E_PARAM.
[[nodiscard]] BoardStatus k32_set_smp_segment(K32BoardState& board, std::uint16_t segment);
[[nodiscard]] BoardStatus k32_set_ecc_base(K32BoardState& board, Port base);
[[nodiscard]] BoardStatus k32_smp_off(K32BoardState& board);
[[nodiscard]] BoardStatus k32_ecc_off(K32BoardState& board);

// Where a byte of the board's 512 KB appears, whether or not the window is on; BRD_E_PARAM beyond them.
BoardResult<SbLocation> k32_sb_locate(const K32BoardState& board, ByteAddress address);

// The same, and loads the page mapper.
BoardResult<FarPointer> k32_load_sbpm(const K32BoardState& board, ByteAddress address);

// The two for the 4 MB of a KALDRAN-3xZ, whose page mapper has all its bits.
BoardResult<SbLocation> k3z_sb_locate(const K32BoardState& board, ByteAddress address);
BoardResult<FarPointer> k3z_load_sbpm(const K32BoardState& board, ByteAddress address);

} // namespace kaldran::boards
