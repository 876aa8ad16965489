// The KALDRAN-30 board module: flags, requests, the SMP and DPRAM windows and the DPRAM's semaphores.
// A failure leaves the state as it was.
#pragma once

#include "boards/access/host_interface.h"
#include "hardware/address.h"
#include "hardware/board_tables.h"

namespace kaldran::boards {

constexpr std::int16_t kNoConfig = -1;

// A tool fills the configuration (see k30_config.h) and reads the windows back before it uses them.
struct K30BoardState : HostInterface {
    K30Revision revision = kK30Revision;
    std::int16_t cnf_id = kNoConfig;
    std::uint16_t smp_segment = 0; // 0: off, or not yet read
    std::uint16_t smp_size = 0;    // bytes in each window
    std::uint16_t smp_count = 0;
    std::uint16_t dpram_segment = 0; // 0: off, or not yet read
    std::uint16_t dpram_size = 0;

    // The configuration download's progress.
    std::uint32_t bits_sent = 0;
    bool last_bit_sent = false;
};

[[nodiscard]] BoardStatus k30_select_flag(const K30BoardState& board, std::uint8_t selector);
[[nodiscard]] BoardStatus k30_write_flag(const K30BoardState& board, std::uint8_t selector, std::uint8_t value);
BoardResult<std::uint8_t> k30_read_flag(const K30BoardState& board, std::uint8_t selector);
BoardResult<DeviceId> k30_read_device_id(const K30BoardState& board);

// Status and requests. The configuration decides how they are reached: without one they are BRD_E_NO_CONFIG.
BoardResult<std::uint8_t> k30_sys_status(const K30BoardState& board);
BoardResult<bool> k30_sb_error(const K30BoardState& board);
BoardResult<bool> k30_sb_ack(const K30BoardState& board);
BoardResult<bool> k30_dsp_request(const K30BoardState& board);
BoardResult<bool> k30_dsp_request_dpram(const K30BoardState& board);
[[nodiscard]] BoardStatus k30_signal(const K30BoardState& board, HostSignal signal);
[[nodiscard]] BoardStatus k30_host_request(const K30BoardState& board);
[[nodiscard]] BoardStatus k30_clear_sb_error(const K30BoardState& board);
[[nodiscard]] BoardStatus k30_clear_dsp_request(const K30BoardState& board);

// Reads smp_segment back from the board.
[[nodiscard]] BoardStatus k30_read_smp_window(K30BoardState& board);

// BRD_E_PARAM unless the segment has a table entry whose span is that of the configuration's windows.
[[nodiscard]] BoardStatus k30_set_smp_segment(K30BoardState& board, std::uint16_t segment);
[[nodiscard]] BoardStatus k30_smp_off(K30BoardState& board);

// Where a byte appears in SMP window #0 or #1; BRD_E_INCOMPATIBLE if the configuration lacks that window.
BoardResult<SbLocation> k30_sb_locate(const K30BoardState& board, ByteAddress address, unsigned window);

// The same, and loads the window's page mapper.
BoardResult<FarPointer> k30_load_sbpm(const K30BoardState& board, ByteAddress address, unsigned window);

// Reads dpram_segment and dpram_size back from the board.
[[nodiscard]] BoardStatus k30_read_dpram_window(K30BoardState& board);

// The size is kDpramPageSize, or kDpramSinglePageSize on a board with both pages. Segment 0 switches the window off.
[[nodiscard]] BoardStatus k30_set_dpram_window(K30BoardState& board, std::uint16_t segment, std::uint16_t size);
[[nodiscard]] BoardStatus k30_dpram_off(K30BoardState& board);

// Does nothing where the window shows the whole DPRAM.
[[nodiscard]] BoardStatus k30_select_dpram_page(const K30BoardState& board, unsigned page);

// Whether the word lies in the DPRAM and is not a semaphore.
bool k30_is_dpram_word(const K30Revision& revision, WordAddress address);

// Selects the page of a byte in such a word and says where it appears.
BoardResult<FarPointer> k30_dpram_locate(const K30BoardState& board, ByteAddress address);

BoardResult<bool> k30_read_semaphore(const K30BoardState& board, unsigned number);
[[nodiscard]] BoardStatus k30_write_semaphore(const K30BoardState& board, unsigned number, unsigned value);

} // namespace kaldran::boards
