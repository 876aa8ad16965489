// The records that pass through the target interface and the emulation layer alike: request, status and error.
#pragma once

#include "hardware/address.h"
#include "hardware/scan_path.h"
#include "hardware/scan_ports.h"
#include "platform/bus.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kaldran::debugger {

// Breakpoint kinds.
constexpr std::uint16_t TGT_BP_SOFTWARE = 1;     // a trap word over the instruction
constexpr std::uint16_t TGT_BP_PROGRAM_TRAP = 8; // a trap word that belongs to the program

// The bits of a map attribute that the target layers act on.
constexpr std::uint16_t kAttrRead = 0x0001;
constexpr std::uint16_t kAttrWrite = 0x0002;
constexpr std::uint16_t kAttrPort = 0x0004; // never read ahead
constexpr std::uint16_t kAttrText = 0x0200; // a QDSP32 reaches it in its program bus mode

struct TargetRevisionInfo {
    SiliconId silicon_id = SiliconId::Unidentified;
    std::int32_t controller_revision = 0;
    std::string silicon_text;
    std::string revision_text;
};

// A request uses the fields that it needs. One whose buffer is too short for it fails.
struct TargetRequest {
    WordAddress address{};
    std::uint16_t bit_offset = 0;
    std::uint32_t length = 0; // in bits; see bits_of_words
    std::uint16_t page = 0;
    std::uint16_t first_register = 0;
    std::uint16_t last_register = 0;
    std::uint16_t attribute = 0; // a breakpoint kind or a map attribute; a memory request leaves its map entry's here
    std::uint16_t attribute_high = 0;
    std::span<std::uint32_t> buffer{};      // the words to write, or room for words, registers or a TargetStatus
    TargetRevisionInfo* revision = nullptr; // room for the answer to a revision request
    std::uint32_t count = 0;                // instructions or clocks to run; 0 runs until halted
    bool stand_in = false;                  // made up for a caller that gave no record
};

// The length of a request for whole words. One that does not fit becomes a length that every request refuses.
constexpr std::uint32_t bits_of_words(std::uint64_t words)
{
    return words <= UINT32_MAX / kWordBits ? static_cast<std::uint32_t>(words * kWordBits) : UINT32_MAX;
}

// The words that a memory request moves, or nothing when its length is not one or more whole words or it runs off the
// end of the addresses.
constexpr std::optional<std::uint32_t> words_of_request(const TargetRequest& request)
{
    const std::uint32_t words = request.length / kWordBits;
    if (words == 0 || request.length % kWordBits != 0)
        return std::nullopt;
    // The DSP ignores the top byte of an address, so a run that carries into it would go on at word 0.
    if ((request.address.value & kAddressMask) + (words - 1) > kAddressMask)
        return std::nullopt;
    return words;
}

using TargetStatus = std::uint32_t;

constexpr TargetStatus TGT_ST_RUNNING = 0x01;
constexpr TargetStatus TGT_ST_BREAKPOINT = 0x02; // always with TGT_ST_HALTED
constexpr TargetStatus TGT_ST_USER_HALT = 0x20;  // added by the run and step loops
constexpr TargetStatus TGT_ST_HALTED = 0x40;
constexpr TargetStatus TGT_ST_FREE = 0x80;  // released from scan control
constexpr TargetStatus TGT_ST_BUSY = 0x810; // activity that nobody here started

// Error classes.
constexpr std::uint32_t TGT_ERRC_DISABLED = 0x0001;
constexpr std::uint32_t TGT_ERRC_MEMORY = 0x0002;
constexpr std::uint32_t TGT_ERRC_REGISTER = 0x0004;
constexpr std::uint32_t TGT_ERRC_BREAKPOINT = 0x0008;
constexpr std::uint32_t TGT_ERRC_MAP = 0x0010;
constexpr std::uint32_t TGT_ERRC_EXEC = 0x0020;
constexpr std::uint32_t TGT_ERRC_CACHE = 0x0100;
constexpr std::uint32_t TGT_ERRC_CONNECT = 0x0200;
constexpr std::uint32_t TGT_ERRC_NOTICE = 0x40000000; // a change notice, not an error
constexpr std::uint32_t TGT_ERRC_FATAL = 0x80000000;

enum class TargetErrorCode : std::int16_t {
    None = 0,

    // The emulation layer's.
    EmuUnassigned = -1000,
    EmuBadCode = -1001,
    ScanFailed = -1101,
    CannotOpen = -1106,
    CannotClose = -1107,
    EmulatorMemory = -1109,
    InvalidRevision = -1203,
    TrapNotVerified = -1206,

    // The target interface's.
    Disabled = -2011,
    InvalidRegister = -2030,
    BreakpointTableFull = -2040,
    BreakpointExists = -2041,
    CannotSetBreakpoint = -2042,
    NoBreakpoint = -2044,
    MapTableFull = -2050,
    OutsideMap = -2052,
    ReservedMemory = -2053,
    AlreadyRunning = -2060,
    CannotHalt = -2062,
    CannotReset = -2063,
    CannotReadStatus = -2064,
    CannotRestart = -2065,
    NoHostMemory = -2120,
    RegisterWritten = -2130,   // a notice
    PeripheralWritten = -2131, // a notice
    MemoryAccess = -2140,
    RegisterAccess = -2141,
    Execution = -2144,
    ConnectFailed = -2146,
    DisconnectFailed = -2147,
    NotCommunicating = -2148,
};

constexpr std::uint16_t kAnyRequest = 0xFFFF;

struct TargetError {
    TargetErrorCode code = TargetErrorCode::None;
    std::uint32_t classes = 0;
    std::uint16_t request = kAnyRequest; // the code of the request that failed
    std::uint32_t address = 0;           // or the register number that the error is about
};

// Only the I/O base is used; the rest is carried.
struct TargetConnect {
    Port io_base = kDefaultScanBase;
    std::uint32_t target_flags = 0;
    std::string processor_name{};
    std::string board_file{};
};

} // namespace kaldran::debugger
