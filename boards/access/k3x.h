// The K3X-API: the board layer of the KALDRAN-31, -33, -31Z and -31M. It never touches CONTROL.
//
// Unless a comment says otherwise, an operation fails with K3X_E_NOT_OPEN and touches no port while the library is
// closed, and stores its status as the last status. A caller may therefore ask for that later instead of testing it.
#pragma once

#include "boards/access/host_interface.h"
#include "hardware/address.h"

#include <string>
#include <string_view>

namespace kaldran::boards {

// Device ID#1 in the high byte.
enum K3xBoardType : std::uint16_t {
    K3X_TYPE_NONE = 0,
    K3X_TYPE_31 = kDeviceId31 << 8,
    K3X_TYPE_33 = kDeviceId33 << 8,
    K3X_TYPE_31Z = kDeviceId31Z << 8,
    K3X_TYPE_31M = kDeviceId31M << 8,
};

// The window and the emulation controller follow the library's own changes; another program's show at the next open.
struct K3xApiState : HostInterface {
    explicit K3xApiState(Bus& machine) : HostInterface{machine, 0} {}

    K3xBoardType board_type = K3X_TYPE_NONE;
    std::uint16_t smp_segment = 0; // 0: off
    Port emu_base = 0;             // 0: none
    BoardStatus last_status = K3X_E_NOT_OPEN;
    bool error_flag = false; // some operation has failed since the flag was cleared
};

// The last status. These work on a closed library too.
BoardStatus k3x_set_status(K3xApiState& api, BoardStatus status);
BoardStatus k3x_get_status(const K3xApiState& api);
bool k3x_get_error_flag(const K3xApiState& api);
void k3x_clear_error_flag(K3xApiState& api);

// Whether the code is one of the library's; any other has the text "invalid error code".
bool k3x_is_status(int status);
std::string k3x_status_text(int status);
std::string k3x_last_status_text(const K3xApiState& api);

// Opening identifies the board and reads its window and ECC; a failure leaves the library closed. Neither changes the
// board.
[[nodiscard]] BoardStatus k3x_open(K3xApiState& api, Port io_base);
BoardStatus k3x_close(K3xApiState& api);

// These store nothing, and are 0 while the library is closed.
Port k3x_io_base(const K3xApiState& api);
std::uint16_t k3x_smp_segment(const K3xApiState& api);
K3xBoardType k3x_board_type(const K3xApiState& api);
Port k3x_emu_base(const K3xApiState& api);

// Entries of the open board's I/O bases, of kSmpSegments, kEccBases and kEmuctlBases; 0 outside the table.
Port k3x_nth_io_base(const K3xApiState& api, int index);
std::uint16_t k3x_nth_smp_segment(int index);
Port k3x_nth_ecc_slot(int index);
Port k3x_nth_emu_base(int index);

BoardResult<std::string_view> k3x_board_name(K3xApiState& api);
BoardResult<DeviceId> k3x_read_device_id(K3xApiState& api);

BoardStatus k3x_select_flag(K3xApiState& api, std::uint8_t selector);
BoardStatus k3x_write_flag(K3xApiState& api, std::uint8_t selector, std::uint8_t value);
BoardResult<std::uint8_t> k3x_read_flag(K3xApiState& api, std::uint8_t selector);

BoardResult<std::uint8_t> k3x_sys_status(K3xApiState& api);
BoardResult<bool> k3x_sb_error(K3xApiState& api);
BoardResult<bool> k3x_sb_ack(K3xApiState& api);
BoardResult<bool> k3x_dsp_request(K3xApiState& api);
BoardStatus k3x_signal(K3xApiState& api, HostSignal signal);
BoardStatus k3x_host_request(K3xApiState& api);
BoardStatus k3x_clear_dsp_request(K3xApiState& api);
BoardStatus k3x_clear_sb_error(K3xApiState& api);

// Only the KALDRAN-33 has the COMPATIBILITY register; the caller looks at the board's type.
BoardResult<std::uint8_t> k3x_read_compat(K3xApiState& api);
BoardResult<bool> k3x_compat_reset_enable(K3xApiState& api);
BoardStatus k3x_set_compat_reset_enable(K3xApiState& api, unsigned enable);

BoardResult<std::uint8_t> k3x_dsp_status(K3xApiState& api);
BoardResult<bool> k3x_mlock(K3xApiState& api);
BoardResult<bool> k3x_mreset(K3xApiState& api);

// The SB areas of the open board; none while the library is closed.
std::span<const SbArea> k3x_sb_areas(const K3xApiState& api);

// K3X_E_SB_AREA outside them. The first stores nothing, and is K3X_E_PARAM while the library is closed.
[[nodiscard]] BoardStatus k3x_check_word_area(const K3xApiState& api, WordAddress address);
[[nodiscard]] BoardStatus k3x_check_byte_area(K3xApiState& api, ByteAddress address);

// Segment 0 switches the window off.
BoardStatus k3x_set_smp_segment(K3xApiState& api, std::uint16_t segment);
BoardStatus k3x_smp_off(K3xApiState& api);

// Where a byte of the SB areas appears in the window, which must be on.
BoardResult<SbLocation> k3x_sb_pointer(K3xApiState& api, ByteAddress address);

// The same, and loads the page mapper. The pointer is good up to the end of the 32 KB page.
BoardResult<FarPointer> k3x_sb_map(K3xApiState& api, ByteAddress address);

// Stores a status only when it fails.
BoardResult<Port> k3x_get_emu_base(K3xApiState& api);

// Allocates the ECC of a KALDRAN-31M (0 releases it); on the other boards it tells the library where the EMUCTL is.
BoardStatus k3x_set_emu_base(K3xApiState& api, Port base);

// Without an emulation controller these are K3X_E_NOT_ALLOWED, and so are the last two on a closed library. An ECC
// always emulates the on-board DSP, so "external" releases it.
BoardStatus k3x_emu_reset(K3xApiState& api);
BoardStatus k3x_emu_external(K3xApiState& api);
BoardStatus k3x_emu_onboard(K3xApiState& api);

// Whether the EMUCTL is connected to the on-board DSP, with no status stored. An allocated ECC gives false.
BoardResult<bool> k3x_emu_state(K3xApiState& api);

} // namespace kaldran::boards
