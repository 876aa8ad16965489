// How the process's heap is used.
#pragma once

#include <cstdint>

namespace kaldran {

struct MemoryUse {
    std::uint64_t used_bytes = 0;
    std::uint64_t free_bytes = 0;
    std::uint64_t free_blocks = 0;
    std::uint64_t top_free_bytes = 0; // the free block at the heap's end, as a rule its largest
    std::uint64_t total_bytes = 0;
};

MemoryUse memory_use();

} // namespace kaldran
