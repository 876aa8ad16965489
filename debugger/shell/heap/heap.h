// The debugger's heap, over the host's. Every C++ allocation of a program that links it comes from here, so running
// out of memory anywhere starts the same recovery; only under try_allocating does the request simply fail.
#pragma once

#include <cstddef>
#include <span>

namespace kaldran::debugger {

// It runs inside a failing allocation, so it must allocate nothing and leave alone whatever a caller may be using.
struct HeapRecovery {
    // Gives up one table that can be read again; false when there is none.
    bool (*release_cache)() = nullptr;
    // Each gives up something that the user can do without; the least missed comes first.
    std::span<void (*const)()> sacrifices = {};
    // Told of each attempt's end.
    void (*report)() = nullptr;
    // Ends the program, and may use a little memory for that. Without it the allocation throws std::bad_alloc.
    void (*give_up)() = nullptr;
};

void heap_set_recovery(const HeapRecovery& recovery);

// True when something has been released, so that the request is worth another try.
bool heap_reclaim(std::size_t size);

// These never return null. A new block is filled with zeros.
[[nodiscard]] void* heap_alloc(std::size_t size);
[[nodiscard]] void* heap_realloc(void* block, std::size_t size);

// These return null instead of starting the recovery, and then leave the old block as it is.
[[nodiscard]] void* heap_try_alloc(std::size_t size);
[[nodiscard]] void* heap_try_realloc(void* block, std::size_t size);

constexpr std::size_t kMaxArrayBytes = 65534;

// Filled with zeros; null also for more than kMaxArrayBytes.
[[nodiscard]] void* heap_calloc(std::size_t count, std::size_t size);

// Moves the first `size` bytes into a new block; returns the old one when no other can be had.
[[nodiscard]] void* heap_move(void* block, std::size_t size);

void heap_free(void* block);

std::size_t heap_block_count();

} // namespace kaldran::debugger
