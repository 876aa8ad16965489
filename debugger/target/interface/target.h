// The target interface: the one request table through which the debugger reaches the DSP. It keeps the run state, the
// planted breakpoints, the memory map and a stack of errors.
#pragma once

#include "debugger/target/emulation/emulation.h"
#include "debugger/target/emulation/target_request.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kaldran::debugger {

// After each code, the fields of the TargetRequest that it uses.
enum TargetCode : std::uint16_t {
    TGT_READ_MEM = 0,     // address, length, page, buffer
    TGT_WRITE_MEM = 1,    // address, length, page, buffer
    TGT_READ_FIELD = 2,   // address, bit_offset, length (1 to 32), page, buffer[0]
    TGT_WRITE_FIELD = 3,  // address, bit_offset, length (1 to 32), page, buffer[0]
    TGT_FILL_MEM = 4,     // address, length, page, buffer[0]
    TGT_READ_REG = 5,     // first_register, buffer (two words for an extended-precision register)
    TGT_WRITE_REG = 6,    // first_register, buffer
    TGT_SET_BP = 7,       // address, page, attribute
    TGT_CLEAR_BP = 8,     // address, page, attribute
    TGT_CLEAR_ALL_BP = 9, //
    TGT_MAP_ADD = 10,     // address, length, page, attribute
    TGT_MAP_DELETE = 11,  // address, page
    TGT_MAP_RESET = 12,   //
    TGT_RUN = 13,         // count, from which a step off a breakpoint takes one; see tgt_request
    TGT_STEP = 14,        // count, likewise
    TGT_HALT = 15,        //
    TGT_STATUS = 16,      // buffer[0]
    TGT_RESET = 17,       //
    TGT_UNASSIGNED = 18,  // as is every code that is not named here
    TGT_RUN_CYCLES = 21,  // count; the run handler knows it, but the table leaves it unassigned
    TGT_RUN_BENCH = 22,   //
    TGT_RUN_FREE = 23,    //
    TGT_REVISION = 25,    // revision
    TGT_READ_BLOCK = 29,  // address, length, page, buffer
    TGT_WRITE_BLOCK = 30, // address, length, page, attribute, buffer
    TGT_SET_EMU_MODE = 48,
};

constexpr std::size_t kTargetCodeCount = 51;

// Register numbers beyond the ScanRegister ones. Fn is kExtendedRegisters + 2n and travels as a DspFloat's two words.
constexpr std::uint16_t kExtendedRegisters = 100;
constexpr std::uint16_t kLastExtendedRegister = 114;
constexpr std::uint16_t kClockRegister = 200;
constexpr std::uint16_t kHostCounterRegister = 201;

constexpr std::uint16_t TGT_OPT_MAP_CHECK = 0x0001;   // accesses are tested against the memory map
constexpr std::uint16_t TGT_OPT_CACHE_FLUSH = 0x0002; // changes to memory invalidate the instruction cache
constexpr std::uint16_t TGT_OPT_BP_AWARE = 0x0004;    // reads hide breakpoints and writes keep them
constexpr std::uint16_t TGT_OPT_REG_CACHE = 0x0100;   // consecutive register reads share one scan
constexpr std::uint16_t TGT_OPT_WORD_CACHE = 0x0200;  // consecutive field reads share eight words

constexpr std::size_t kTargetErrorLimit = 60;
constexpr std::size_t kTargetBreakpointLimit = 500;
constexpr std::size_t kTargetMapLimit = 1000;

struct TargetBpEntry {
    std::uint16_t kind = TGT_BP_SOFTWARE;
    WordAddress address;
    std::uint16_t page = 0;
    std::uint32_t saved_word = 0;
    bool planted = true; // false while a transfer has lifted or overwritten its trap word
};

struct TargetMapEntry {
    std::uint16_t attribute = 0;
    std::uint16_t page = 0;
    WordAddress first;
    WordAddress last;
};

struct WordCache {
    bool valid = false;
    WordAddress first;
    std::uint16_t page = 0;
    std::array<std::uint32_t, 8> words{};
};

// What a connection starts afresh.
struct TargetState {
    std::uint16_t options = 0;
    bool running = false;
    bool free_running = false; // only matters together with `running`
    bool resume_after_request = false;
    std::optional<WordAddress> breakpoint_stop; // the PC, while the target stands on a breakpoint
    std::vector<TargetBpEntry> breakpoints;
    std::vector<TargetMapEntry> map;
    std::size_t last_map_hit = 0;
    bool registers_valid = false;
    std::array<std::uint32_t, kScanRegisterCount> registers{};
    WordCache word_cache;
    std::uint32_t clock = 0;
    std::uint32_t host_counter = 1000;
};

// No QDSP3x system pages its memory, so nothing turns these on.
struct PagingSettings {
    bool on = false;
    bool program = false;
    std::uint16_t program_boundary = 0x8000;
    bool data = false;
    std::uint16_t data_boundary = 0x8000;
};

struct Target;

using TargetHandler = bool (*)(Target& target, TargetCode code, TargetRequest& request);
using TargetInterface = std::array<TargetHandler, kTargetCodeCount>;

const TargetInterface& tgt_default_handlers();

// Starts disconnected. Its fields belong to this room: go through the functions below.
struct Target {
    TargetInterface handlers = tgt_default_handlers();
    EmuState emu;
    TargetState state;
    PagingSettings paging;
    TargetError current_error;       // why the last handler, connect or disconnect failed
    std::vector<TargetError> errors; // the newest last
    bool fatal = false;              // from the push of a fatal error until the stack is empty
};

// Halts and identifies the processor, with every option on and both tables empty. Pushes no error. The bus must outlive
// the connection.
[[nodiscard]] bool tgt_connect(Target& target, Bus& bus, const TargetConnect& connect);

// Puts back the instructions under all breakpoints and closes the controller. A running program goes on running.
void tgt_disconnect(Target& target);

// A failure leaves its reason on the error stack. While a fatal error is held every request fails and adds nothing.
// A request that needs the processor while it runs under control halts it for the moment. A run or step starts by
// stepping off the breakpoint on which the target has stopped; one planted under the PC since is stepped off likewise
// when the request names it (its address, with the attribute TGT_BP_SOFTWARE).
[[nodiscard]] bool tgt_request(Target& target, TargetCode code, TargetRequest& request);
[[nodiscard]] bool tgt_request(Target& target, TargetCode code, TargetRequest&& request);

// A request without a record. TGT_HALT in this form does not insist that the target has halted.
[[nodiscard]] bool tgt_request(Target& target, TargetCode code);

void tgt_set_options(Target& target, std::uint16_t options, bool on);

// The newest error whose request code has all the bits of `request` (0 finds only 0) and which shares a class with the
// mask, or null. The pointer is good until the next request or removal.
const TargetError* tgt_error_find(const Target& target, std::uint16_t request = kAnyRequest, std::int16_t classes = -1);
void tgt_error_remove(Target& target, const TargetError* error);

} // namespace kaldran::debugger
