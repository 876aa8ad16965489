// The ports of the scan emulation controller, all 16 bits wide, and the words that travel through them.
#pragma once

#include <cstdint>

namespace kaldran {

constexpr std::uint16_t kDefaultScanBase = 0x240;

// Offsets from the controller's I/O base.
enum ScanPorts : std::uint16_t {
    SCANREG_ENABLES = 0x000, // one enable bit for each pin configuration
    SCANREG_MODE = 0x002,
    SCANREG_INIT_A = 0x004,
    SCANREG_INIT_B = 0x006,
    SCANREG_CONTROL = 0x008,
    SCANREG_PINS = 0x00A, // values in the low byte, output enables in the high byte
    SCANREG_PINCFG0 = 0x00C,
    SCANREG_PINCFG1 = 0x00E,
    SCANREG_PATHEND = 0x010,
    SCANREG_CNTMODE = 0x012,
    SCANREG_COMMAND = 0x014,
    SCANREG_PATH = 0x016,
    SCANREG_COUNT = 0x018, // one less than the number of bits or clocks
    SCANREG_COUNT_HIGH = 0x01A,
    SCANREG_PRESET = 0x01C,
    SCANREG_PRESET_HIGH = 0x01E,
    SCANREG_STATUS0 = 0x400,
    SCANREG_STATUS1 = 0x402,
    SCANREG_FIFOSTAT = 0x404,
    SCANREG_REVISION = 0x406,
    SCANREG_COUNTER = 0x408,
    SCANREG_COUNTER_HIGH = 0x40A,
    SCANREG_RDFIFO = 0x40C,
    SCANREG_WRFIFO = 0x40E,
    SCANREG_BLOCK = 0x410, // the first of the eight block-transfer ports
    SCANREG_HANDSHAKE = 0x800,
    SCANREG_RESET = 0x818,
};

// The controller decodes three banks of sixteen ports, at offsets 0, 400h and 800h.
constexpr unsigned kScanBankPorts = 16;

// The offsets from the controller's base at which it may answer.
constexpr unsigned kScanPortSpan = 0xC00;

constexpr bool is_scan_port(unsigned offset)
{
    return offset < kScanPortSpan && offset % 0x400 < 2 * kScanBankPorts;
}

// SCANREG_MODE: what the read-back ports show.
enum class ScanReadback : std::uint16_t { Normal = 0, Revision = 5, Counter = 10 };

// SCANREG_COMMAND.
enum class ScanCommand : std::uint16_t {
    RefreshStatus = 0x6044,
    RefreshFifo = 0x6040,
    Reset = 0x7001,
    PrepareClock = 0x7008,
    PreShiftFirst = 0x001F,
    PreShiftSecond = 0x10FF,
    Start = 0x6001,
    SelectPath = 0x4080,
    Clock = 0x5088,
    MoveToState1 = 0x5002,
    MoveToState2 = 0x5001,
    MoveToState4 = 0x5004,
    StartCounter = 0x6030,
};

// SCANREG_PATHEND: how a clocking command ends.
enum class ScanEndAction : std::uint16_t { Counted = 18, UntilHalted = 20, SingleStep = 22 };

// SCANREG_PATH.
constexpr std::uint16_t kPathNumberMask = 0x0007;
constexpr std::uint16_t kPathSelectFlag = 0x0008;
constexpr std::uint16_t kPathSelect = 0x1000;
constexpr std::uint16_t kPathShift = 0x3000;
constexpr std::uint16_t kPathClock = 0x20C0;

// SCANREG_CONTROL.
constexpr std::uint16_t kControlNoDummyWord = 0x0020; // clear: a capture begins with one dummy word
constexpr std::uint16_t kControlDirectionMask = 0x0700;
constexpr unsigned kControlDirectionShift = 8;

// Directions 0 to 2 move no data, and 4 is not defined.
enum class ShiftDirection : std::uint16_t { In = 3, Undefined = 4, OutOnly = 5, Out = 6, InAndOut = 7 };

constexpr ShiftDirection shift_direction(std::uint16_t control)
{
    return static_cast<ShiftDirection>((control & kControlDirectionMask) >> kControlDirectionShift);
}

constexpr std::uint16_t direction_bits(ShiftDirection direction)
{
    return static_cast<std::uint16_t>(static_cast<unsigned>(direction) << kControlDirectionShift);
}

constexpr bool writes_fifo(ShiftDirection direction)
{
    return direction == ShiftDirection::In || direction == ShiftDirection::InAndOut;
}

constexpr bool reads_fifo(ShiftDirection direction)
{
    return direction >= ShiftDirection::OutOnly;
}

// SCANREG_STATUS1.
constexpr std::uint16_t kStatusBusy = 0x8000;
constexpr std::uint16_t kStatusActive = 0x4000;

// SCANREG_FIFOSTAT.
constexpr std::uint16_t kFifoWriteFull = 0x0200;
constexpr std::uint16_t kFifoReadReady = 0x1000;
constexpr std::uint16_t kScanStateMask = 0x0007;

constexpr std::uint16_t kScanStateFree = 0;
constexpr std::uint16_t kScanStateStopped = 1;
constexpr std::uint16_t kScanStateHalted = 2;
constexpr std::uint16_t kScanStatePaused = 4;

// SCANREG_REVISION.
constexpr std::uint16_t kRevisionMask = 0x000F;

// SCANREG_HANDSHAKE.
constexpr std::uint16_t kHandshakeReady = 0x0010;

// The counter counts down from all ones, and counts this many clocks more than the processor executes.
constexpr std::uint32_t kCounterOverhead = 7;

constexpr unsigned kScanWordBits = 16;

// The FIFO words that hold a number of bits.
constexpr std::uint32_t scan_words(std::uint32_t bits)
{
    return bits / kScanWordBits + (bits % kScanWordBits != 0 ? 1 : 0);
}

} // namespace kaldran
