/*
 * Wraps the C library's allocator and counts the blocks in use. Requests that must succeed go
 * through resize_or_recover, which tries, has heap_reclaim release something and tries again,
 * until the block is there or give_up ends it. The heap_try_ functions, heap_calloc and heap_move
 * stop at the first failure instead. The operators at the end put new and delete on the same
 * paths.
 */
#include "debugger/shell/heap/heap.h"

#include "platform/allocation.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace kaldran::debugger {
namespace {

// Set aside for the last words.
constexpr std::size_t kReserveBytes = 256 * 1024;

constinit struct Heap {
    HeapRecovery recovery;
    void* reserve = nullptr;
    bool recovering = false;
    std::atomic<std::size_t> blocks = 0; // the window system's libraries allocate in threads of their own
} heap;

bool has_room_for(std::size_t size)
{
    // Through a volatile, or the compiler would take the trial away and assume that it succeeds.
    void* volatile trial = heap_try_alloc(size);
    const bool room = trial != nullptr;
    heap_free(trial);
    return room;
}

// A released cache counts as success without a trial, since resize_or_recover comes back for
// another if the request still fails. The sacrifices stop at the first one after which the size
// fits, so the later ones, which would be missed more, are kept.
bool release_something(std::size_t size)
{
    if (heap.recovery.release_cache != nullptr && heap.recovery.release_cache())
        return true;
    return std::ranges::any_of(heap.recovery.sacrifices, [size](auto sacrifice) {
        sacrifice();
        return has_room_for(size);
    });
}

[[noreturn]] void give_up()
{
    // The reserve is freed first so that the callback has memory to work with. Emptying the
    // recovery before the call makes a further failure inside it end in std::bad_alloc instead of
    // calling it again.
    heap_free(std::exchange(heap.reserve, nullptr));
    if (const auto end_program = std::exchange(heap.recovery, {}).give_up)
        end_program();
    throw std::bad_alloc();
}

void* resize_or_recover(void* block, std::size_t size)
{
    for (;;) {
        if (void* resized = heap_try_realloc(block, size))
            return resized;
        if (!heap_reclaim(size))
            give_up();
    }
}

} // namespace

void heap_set_recovery(const HeapRecovery& recovery)
{
    heap.recovery = recovery;
    if (heap.reserve == nullptr)
        heap.reserve = heap_try_alloc(kReserveBytes);
}

bool heap_reclaim(std::size_t size)
{
    // An allocation that fails inside a recovery callback lands here again; it gets false rather
    // than starting a second recovery within the first.
    if (std::exchange(heap.recovering, true))
        return false;
    const bool released = release_something(size);
    if (heap.recovery.report != nullptr)
        heap.recovery.report();
    heap.recovering = false;
    return released;
}

void* heap_alloc(std::size_t size)
{
    return std::memset(resize_or_recover(nullptr, size), 0, size);
}

void* heap_realloc(void* block, std::size_t size)
{
    return block == nullptr ? heap_alloc(size) : resize_or_recover(block, size);
}

void* heap_try_alloc(std::size_t size)
{
    void* block = std::malloc(std::max<std::size_t>(size, 1));
    if (block != nullptr)
        heap.blocks.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void* heap_try_realloc(void* block, std::size_t size)
{
    // Resizing leaves the number of blocks alone, so only the null case counts one. A size of 0
    // becomes 1, because realloc with 0 may free the block.
    return block == nullptr ? heap_try_alloc(size) : std::realloc(block, std::max<std::size_t>(size, 1));
}

void* heap_calloc(std::size_t count, std::size_t size)
{
    // Dividing keeps the product from overflowing: 3 items of 30000 bytes are refused because
    // 65534 / 30000 is 2.
    if (size != 0 && count > kMaxArrayBytes / size)
        return nullptr;
    void* block = heap_try_alloc(count * size);
    return block == nullptr ? nullptr : std::memset(block, 0, count * size);
}

void* heap_move(void* block, std::size_t size)
{
    void* moved = heap_try_alloc(size);
    if (moved == nullptr)
        return block;
    std::memcpy(moved, block, size);
    heap_free(block);
    return moved;
}

void heap_free(void* block)
{
    if (block != nullptr)
        heap.blocks.fetch_sub(1, std::memory_order_relaxed);
    std::free(block);
}

std::size_t heap_block_count()
{
    return heap.blocks.load(std::memory_order_relaxed);
}

} // namespace kaldran::debugger

// The language's allocation. The array forms are built on these.

void* operator new(std::size_t size)
{
    if (!kaldran::allocation_may_fail)
        return kaldran::debugger::resize_or_recover(nullptr, size);
    if (void* block = kaldran::debugger::heap_try_alloc(size))
        return block;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return kaldran::debugger::heap_try_alloc(size);
}

void operator delete(void* block) noexcept
{
    kaldran::debugger::heap_free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    kaldran::debugger::heap_free(block);
}
