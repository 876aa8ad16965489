// Everything that the processor remembers, as plain data that can lie in a file: all bytes zero is the state at
// power-on, and no pattern of bytes is invalid.
#pragma once

#include "hardware/instruction_word.h"

#include <array>
#include <cstdint>

namespace kaldran::sim {

// A truth value that any byte may stand for, which a bool read from a file may not.
class StoredFlag {
public:
    constexpr StoredFlag(bool set = false) : byte_(set ? 1 : 0) {}
    constexpr operator bool() const { return byte_ != 0; }

private:
    std::uint8_t byte_;
};

// The bits of ST.
constexpr std::uint32_t kStCarry = 1U << 0;
constexpr std::uint32_t kStOverflow = 1U << 1;
constexpr std::uint32_t kStZero = 1U << 2;
constexpr std::uint32_t kStNegative = 1U << 3;
constexpr std::uint32_t kStUnderflow = 1U << 4;
constexpr std::uint32_t kStLatchedOverflow = 1U << 5;
constexpr std::uint32_t kStLatchedUnderflow = 1U << 6;
constexpr std::uint32_t kStOverflowMode = 1U << 7;
constexpr std::uint32_t kStRepeatMode = 1U << 8;
constexpr std::uint32_t kStInterruptsEnabled = 1U << 13;

// A delayed branch whose slots are still running. It is forgotten when PC is found outside them.
struct DelayedBranch {
    StoredFlag pending;
    StoredFlag taken;
    std::uint32_t first_slot;
    std::uint32_t target;
};

// The processor's lines towards the board. It raises the two requests; the board clears them.
struct ProcessorSignals {
    StoredFlag memory_lock;   // MLOCK
    StoredFlag acknowledged;  // an IACK was executed
    StoredFlag doorbell_rung; // the memory map's doorbell word was written
};

struct ProcessorState {
    std::array<std::uint32_t, 32> registers; // by RegisterCode, PC included; as many as a register field can name
    std::array<std::int8_t, 8> exponents;    // E0-E7

    // Only the scan path shows these.
    std::uint32_t idl;
    std::uint32_t mpmc;
    std::uint32_t sa0;
    std::uint32_t sa1;
    std::uint32_t pf0;
    std::uint32_t pf1;

    DelayedBranch delayed;
    StoredFlag repeating_single; // the repeat in progress is an RPTS
    StoredFlag idle;
    std::uint32_t idle_pc; // moving PC away from here ends the wait
    ProcessorSignals signals;
};

// What it takes to undo the instructions since the last checkpoint. The host program that was executing them can be
// killed in the middle of any one, and the DSP's program must not notice.
struct Journal {
    // A checkpoint is taken at least this often, and no cycle stores more than two words.
    static constexpr std::uint32_t kCheckpointCycles = 2040;
    static constexpr std::uint32_t kCapacity = 4096;

    struct Store {
        std::uint32_t address;
        std::uint32_t old_word;
    };

    StoredFlag open;
    std::uint32_t checkpoint_count; // shows other programs that a long run is getting on
    std::uint32_t store_count;
    ProcessorState checkpoint;
    std::array<Store, kCapacity> stores;
};

} // namespace kaldran::sim
