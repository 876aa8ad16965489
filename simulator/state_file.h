// The file in which a machine outlives the programs that use it, and the lock that they share it by.
#pragma once

#include "platform/program.h"
#include "simulator/machine_state.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kaldran::sim {

// Taken around every bus access, or a run of them, so it costs one atomic instruction. Its holder is named by a seat: a
// byte of the file on which the program keeps a record lock, which the system drops however the program ends.
struct MachineLock {
    std::atomic<std::uint32_t> holder; // a seat, or 0
    std::atomic<std::uint32_t> wanted; // not 0 while a program is waiting
    std::atomic<std::uint32_t> turns;  // counts the releases
};

class StateFile {
public:
    // Maps the file, which is made, with its folders, if there is none. Throws FatalError when that fails or the file
    // is not this version's.
    explicit StateFile(std::string path);
    StateFile(const StateFile&) = delete;
    StateFile& operator=(const StateFile&) = delete;
    ~StateFile();

    MachineState& state() const;

    // Changes a part of the state by writing the file. A program's first store to each page of the mapping is a page
    // fault, which costs ten times as much. False if not all has been written.
    [[nodiscard]] bool write(const std::uint8_t* to, std::span<const std::uint8_t> bytes) const;

    // Returns true when the lock was taken from a program that never finished its access.
    [[nodiscard]] bool lock()
    {
        if (lock_->wanted.load(std::memory_order_relaxed) == 0 && take_lock_from(0))
            return false;
        return lock_slowly();
    }

    void unlock()
    {
        lock_->turns.store(lock_->turns.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        lock_->holder.store(0, std::memory_order_release);
    }

    // A card that this program holds from its claim to its release, or to its end, however it ends. False while another
    // program holds it.
    [[nodiscard]] bool claim(std::uint16_t base) const;
    void release(std::uint16_t base) const;

private:
    struct Contents;

    [[nodiscard]] bool take_lock_from(std::uint32_t holder)
    {
        return lock_->holder.compare_exchange_strong(holder, seat_, std::memory_order_acquire);
    }

    void open();
    void create() const;
    void take_seat();
    void close();
    std::string complaint(const std::string& reason) const;
    [[noreturn]] void fail(const std::string& reason) const;

    // Changes whenever the holder of the lock gets on with its work.
    std::uint32_t progress() const;

    [[nodiscard]] bool lock_slowly();
    [[nodiscard]] bool take_lock_from_dead(std::uint32_t holder);

    std::string path_;
    int descriptor_ = -1;
    Contents* contents_ = nullptr;
    MachineLock* lock_ = nullptr;
    std::uint32_t seat_ = 0;
    std::optional<MappingGuard> guard_;
};

} // namespace kaldran::sim
