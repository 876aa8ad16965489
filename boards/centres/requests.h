// What a control centre's command line asks for. Nothing touches the board until all of it has been accepted.
#pragma once

#include "boards/tool/options.h"
#include "hardware/address.h"

#include <string>

namespace kaldran::boards {

// The option groups of the four programs. A request with no value asks for a display, one with a value for a change.
enum class Ask : std::uint8_t {
    Help,
    Paging,
    IoBase,
    HostReset,

    Config,
    IcFolder,
    CrFolder,
    Smp,
    SmpOff,
    Dpram,
    DpramOff,

    Control,
    Reset,
    Cycle,
    Glock,
    Lock,
    IeSbError,
    IeDspRequest,

    Selector,
    FlagData,
    DeviceId,
    SysStatus,
    SbAck,
    SbError,
    DspRequest,
    DpramRequest,
    HostRequest,
    DspStatus,
    Mlock,
    Mreset,
    Compat,
    CompatReset,

    Ecc,
    EmuBase,
    EmuConnect,
    EmuReset,

    Mappers,
    Mapper0,
    Mapper1,
    SbWrite,
    SbDump,
    DpramWrite,
    DpramDump,
    DspRequestWord,
    HostRequestWord,
    Semaphore,
};

// Values of a one-bit request.
constexpr std::uint32_t kOff = 0;
constexpr std::uint32_t kOn = 1;

// Values of Ask::EmuConnect.
constexpr std::uint32_t kOnboardDsp = 0;
constexpr std::uint32_t kExternalDsp = 1;

// A value of Ask::Reset beside those of CTL_RESET.
constexpr std::uint32_t kRestoreReset = 0x100;

// Each is its size in bytes.
enum class Unit : std::uint8_t { Byte = 1, HalfWord = 2, Word = 4 };

constexpr std::uint32_t size_of(Unit unit)
{
    return static_cast<std::uint32_t>(unit);
}

// The addresses are those of the first and of the last unit.
struct MemoryRange {
    Unit unit = Unit::Word;
    ByteAddress first;
    ByteAddress last;
};

struct MemoryWrite {
    Unit unit = Unit::Word;
    ByteAddress address;
    std::uint32_t value = 0;
};

// The value of Ask::SbWrite and Ask::SbDump is the number of their SMP window.
struct Requests : OptionRequests<Ask> {
    MemoryWrite sb_write;
    MemoryRange sb_dump;
    MemoryWrite dpram_write;
    MemoryRange dpram_dump;
    std::uint16_t dpram_size = 0;
    std::optional<unsigned> semaphore_state;
    std::string ic_folder;
    std::string cr_folder;
};

using Rules = OptionRules<Ask>;

inline Rules& operator+=(Rules& rules, const Rules& more)
{
    rules.insert(rules.end(), more.begin(), more.end());
    return rules;
}

} // namespace kaldran::boards
