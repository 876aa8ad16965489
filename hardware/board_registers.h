// The host interface that every KALDRAN board shows to the PC: its ports, CONTROL and the flag registers.
#pragma once

#include <cstdint>

namespace kaldran {

constexpr std::uint16_t kDefaultIoBase = 0x350;

// Offsets from the board's I/O base. The page mappers are 16 bits wide, the others 8.
enum BoardPorts : std::uint16_t {
    PORT_SBPM0 = 0x000, // the SB page that SMP window #0 shows
    PORT_CONTROL = 0x002,
    PORT_FLAG_DATA = 0x003, // the flag register that the selector names
    PORT_SBPM1 = 0x400,     // the same for window #1 of a KALDRAN-30
    PORT_FLAG_SELECT = 0x403,
};

// The fields of CONTROL.
constexpr std::uint8_t CTL_RESET = 0x03;
constexpr std::uint8_t CTL_GLOCK = 0x04;
constexpr std::uint8_t CTL_LOCK = 0x08;
constexpr std::uint8_t CTL_CYCLE = 0x30;
constexpr std::uint8_t CTL_IE_DSP_RQ = 0x40;
constexpr std::uint8_t CTL_IE_SB_ERROR = 0x80;

// Values of CTL_RESET. Only the KALDRAN-30 has both bits, and it takes 11 as reset; the other boards have kControlRun.
constexpr std::uint8_t kControlReset = 0x00;
constexpr std::uint8_t kControlRun = 0x01;
constexpr std::uint8_t kControlResetByEmulator = 0x02;

// Values of CTL_CYCLE. Both bits set also mean words.
constexpr std::uint8_t kCycleByte = 0x00;
constexpr std::uint8_t kCycleHalfWord = 0x10;
constexpr std::uint8_t kCycleWord = 0x20;

// Selectors of the flag registers. The first four act when they are written, and each of 10h, 20h and 30h stands for
// the sixteen selectors with its upper digit.
constexpr std::uint8_t FLAG_K31_STATUS = 0x00;   // KALDRAN-30, configuration 0: write one of the next three as data
constexpr std::uint8_t FLAG_SYS_STATUS = 0x10;   // writing 0 raises the Host->DSP request
constexpr std::uint8_t FLAG_CLR_DSP_RQ = 0x20;   // writing 0 clears the DSP->Host request
constexpr std::uint8_t FLAG_CLR_SB_ERROR = 0x30; // writing 0 clears the SB error
constexpr std::uint8_t FLAG_DSP_STATUS = 0x60;   // KALDRAN-3x
constexpr std::uint8_t FLAG_SMP_BASE = 0xE0;
constexpr std::uint8_t FLAG_DPRAM_BASE = 0xE1; // KALDRAN-30
constexpr std::uint8_t FLAG_ECC_BASE = 0xE2;   // KALDRAN-31M and -32L
constexpr std::uint8_t FLAG_COMPAT = 0xE4;     // KALDRAN-33
constexpr std::uint8_t FLAG_ICFG_DATA = 0xEE;  // KALDRAN-30: one configuration bit for each write
constexpr std::uint8_t FLAG_ICFG_CTRL = 0xEF;  // KALDRAN-30
constexpr std::uint8_t FLAG_DEVICE_ID0 = 0xF0; // the serial number
constexpr std::uint8_t FLAG_DEVICE_ID1 = 0xF1; // the board type
constexpr std::uint8_t kFlagGroupMask = 0xF0;

// SYS_STATUS.
constexpr std::uint8_t SYS_SB_ACK = 0x01;
constexpr std::uint8_t SYS_DPRAM_RQ = 0x20; // KALDRAN-30
constexpr std::uint8_t SYS_DSP_RQ = 0x40;
constexpr std::uint8_t SYS_SB_ERROR = 0x80;
constexpr std::uint8_t kSysStatusMask = SYS_SB_ERROR | SYS_DSP_RQ | SYS_SB_ACK;
constexpr std::uint8_t kK30SysStatusMask = kSysStatusMask | SYS_DPRAM_RQ;

// FLAG_DSP_STATUS.
constexpr std::uint8_t kDspStatusMlock = 0x01;
constexpr std::uint8_t kDspStatusMreset = 0x02; // set while the DSP runs

// FLAG_COMPAT.
constexpr std::uint8_t DSP_PXSX_SFT_RESET_EN = 0x01;

// FLAG_DPRAM_BASE. The older KALDRAN-30 interface has the dual-page index and nothing else.
constexpr std::uint8_t kDpramDualPageIndex = 0x0F;
constexpr std::uint8_t kDpramSinglePageIndex = 0x07;
constexpr std::uint8_t kDpramPage0 = 0x10; // dual-page mode: clear shows page 1
constexpr std::uint8_t kDpramUnusedBits = 0x60;
constexpr std::uint8_t kDpramSinglePage = 0x80;

// FLAG_ICFG_CTRL. The handshake writes 0, 1 and 3 to the control bits.
constexpr std::uint8_t kIcfgControl = 0x03;
constexpr std::uint8_t kIcfgDone = 0x14; // clear until a whole image has arrived
constexpr std::uint8_t kIcfgEcho = 0x08; // the data bit before the last one written
constexpr std::uint8_t kIcfgConfigured = kIcfgControl | kIcfgDone;

// Board types in FLAG_DEVICE_ID1.
constexpr std::uint8_t kDeviceId30 = 0x30;
constexpr std::uint8_t kDeviceId30Z = 0x25;
constexpr std::uint8_t kDeviceId31 = 0x01;
constexpr std::uint8_t kDeviceId31M = 0x51;
constexpr std::uint8_t kDeviceId31Z = 0x24;
constexpr std::uint8_t kDeviceId32L = 0x26;
constexpr std::uint8_t kDeviceId33 = 0x04;

// Byte ports of an EMUCTL or ECC, as offsets from its own I/O base. Each acts when 0 is written to it.
constexpr std::uint16_t EMC_PORT_ONBOARD = 0x800; // reads kEmcOnboard while the on-board DSP is connected
constexpr std::uint16_t EMC_PORT_EXTERNAL = 0x801;
constexpr std::uint16_t EMC_PORT_RESET = 0x818;
constexpr std::uint8_t kEmcOnboard = 0x01;
constexpr std::uint16_t kDefaultEmuBase = 0x240;

} // namespace kaldran
