// The scan-controller driver: 28 numbered requests that shift bit vectors through the processor's scan paths, clock it,
// and manage the emulator memory in which the vectors live.
#pragma once

#include "hardware/scan_ports.h"
#include "platform/bus.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kaldran::debugger {

enum ScanCode : std::uint16_t {
    SCAN_INIT = 0,
    SCAN_SHIFT = 1,
    SCAN_GO = 2,
    SCAN_SELECT = 3,
    SCAN_MOVE_STATE = 4,
    SCAN_STATUS = 5,
    SCAN_READ_PORT = 6,
    SCAN_WRITE_PORT = 7,
    SCAN_UPLOAD = 8,
    SCAN_DOWNLOAD = 9,
    SCAN_FILL = 10,
    SCAN_COPY = 11,
    SCAN_ALLOC = 12,
    SCAN_FREE = 13,
    SCAN_SCATTER_BITS = 14,
    SCAN_COMPARE = 15,
    SCAN_UNASSIGNED = 16, // as are 24 to 27
    SCAN_SHIFT_LIST = 17,
    SCAN_PIN_SET = 18,
    SCAN_PIN_CLEAR = 19,
    SCAN_PIN_PULSE = 20,
    SCAN_PRESENT = 21,
    SCAN_COUNTER = 22,
    SCAN_SHIFT_HOST = 23,
};

enum class ScanStatus : std::int16_t {
    Ok = 0,
    FifoTimeout = -1,
    NoFreeDevice = -100, // also: another program holds the controller
    CloseOfClosed = -101,
    AlreadyOpen = -102,
    BadRequest = -110, // an unknown code, direction or pin, or a host buffer that is too short
    Unassigned = -111,
    NotOpen = -112,
    NoMemory = -120, // also: a vector, table or bit that lies outside the emulator memory
    BadFree = -121,
    Timeout = -140,
};

// Pin options.
constexpr std::uint16_t kPinDriverA = 0x01;
constexpr std::uint16_t kPinDriverB = 0x02;
constexpr std::uint16_t kPinNoPreShift = 0x08;
constexpr std::uint16_t kPinDummyWord = 0x10;  // together with the next: a capture begins with a dummy word
constexpr std::uint16_t kPinFirstShift = 0x20; // clear for the later shifts of a list

// ScanRequest::mode, by request. A shift has its direction there (direction_bits).
constexpr std::uint16_t kInitByCommand = 0x1;
constexpr std::uint16_t kInitByPort = 0x2;
constexpr std::uint16_t kGoOneStep = 0x1;
constexpr std::uint16_t kGoSteps = 0x2;
constexpr std::uint16_t kGoCounted = 0x4;
constexpr std::uint16_t kGoUntilHalted = 0x8;
constexpr std::uint16_t kSelectPath = 0x1;
constexpr std::uint16_t kSelectReadState = 0x2;
constexpr std::uint16_t kPinLine = 0x1; // clear: a pin configuration, or for a pulse a command bit
constexpr std::uint16_t kPinOutput = 0x2;
constexpr std::uint16_t kPinHigh = 0x4;

// The answer of SCAN_STATUS. Bits 5 to 8 are the four bits of SCANREG_STATUS0.
constexpr std::uint16_t kScanActive = 0x03;
constexpr std::uint16_t kScanAnyEvent = 0x08;
constexpr std::uint16_t kScanAlive = 0x10;

// For SCAN_WRITE_PORT: only bits 0 to 4 of SCANREG_CONTROL.
constexpr std::uint16_t kControlLowBitsPort = 0x1000;

constexpr std::uint32_t kEmulatorMemoryWords = 20000;

// One shift of a SCAN_SHIFT_LIST.
struct ShiftDescriptor {
    std::uint16_t path = 0;
    std::uint16_t mode = 0;
    std::uint32_t count = 0;
    std::uint32_t source = 0;
    std::uint32_t destination = 0;
};

// Offsets count 16-bit words of emulator memory. A 32-bit value in the buffer is two words, the low one first.
struct ScanRequest {
    std::uint16_t handle = 0;
    std::uint16_t path = 0; // also a state to move to, or the value of a pin configuration
    std::uint16_t mode = 0;
    std::uint32_t count = 0; // bits, clocks, words or descriptors
    std::uint32_t source = 0;
    std::uint32_t destination = 0;
    std::uint32_t mask = 0;
    std::uint32_t operand = 0;
    std::uint32_t source_table = 0; // tables of bit positions
    std::uint32_t destination_table = 0;
    std::uint16_t source_bit = 0;
    std::uint16_t destination_bit = 0;
    std::uint16_t port = 0; // a port offset, a pin number or a counter variant
    std::span<std::uint16_t> buffer{};
    std::span<const ShiftDescriptor> descriptors{};
};

// Entries of a pair of position tables whose positions step by one in each table, up or down, and so move as a block.
struct ScatterRun {
    std::uint32_t first = 0; // the entry it starts at
    std::uint32_t length = 0;
    std::uint16_t lowest_from = 0; // the lowest positions that it reads and writes
    std::uint16_t lowest_to = 0;
    bool reversed = false; // one table counts up where the other counts down
};

// The runs that a scatter found in a pair of position tables. They hold for as long as the tables hold the positions
// that are copied here.
struct ScatterPlan {
    std::uint32_t source_table = 0;
    std::uint32_t destination_table = 0;
    std::vector<std::uint16_t> positions; // the source table's, then the destination table's
    std::vector<ScatterRun> runs;
    std::uint32_t highest_from = 0;
    std::uint32_t highest_to = 0;
    std::uint64_t last_use = 0; // a new pair of tables replaces the plan that has gone unused the longest
};

// The layer reads and writes registers and memory through a dozen pairs of tables.
constexpr std::size_t kScatterPlans = 16;

// The driver's one device. Its handle is kScanHandle.
struct ScanDevice {
    Bus* bus = nullptr;                 // null while the record is free
    std::optional<PortBank> held_ports; // the way to the ports while a request holds the bus
    Port base = 0xFFFF;
    std::uint16_t pin_options = 0xFFFF;
    std::vector<std::uint16_t> memory;
    std::uint32_t next_free = 0;
    std::array<ScatterPlan, kScatterPlans> scatter_plans{};
    std::uint64_t scatters = 0;

    bool is_open() const { return bus != nullptr; }
};

constexpr std::uint16_t kScanHandle = 0;

// The device is this program's alone from its open to its close; while another program holds it, the open answers
// NoFreeDevice. A controller of revision 2 keeps the emulator memory on its own card and is refused with NoMemory.
[[nodiscard]] ScanStatus scan_open(ScanDevice& device, Bus& bus, Port base);
[[nodiscard]] ScanStatus scan_close(ScanDevice& device, std::uint16_t handle = kScanHandle);

// Adds pin options or removes them, and switches the pin drivers that follow them.
[[nodiscard]] ScanStatus scan_set_pin_mode(ScanDevice& device, std::uint16_t bits, bool enable);

[[nodiscard]] ScanStatus scan_request(ScanDevice& device, ScanCode code, ScanRequest& request);

std::uint16_t scan_read_revision(Bus& bus, Port base);

// Waits until the port has a bit of the mask set (want) or none of them. False after a second.
[[nodiscard]] bool scan_wait(Bus& bus, Port base, ScanPorts port, std::uint16_t mask, bool want);

} // namespace kaldran::debugger
