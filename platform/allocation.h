// Allocations whose failure the caller reports, in a program whose heap would otherwise end it for lack of memory.
#pragma once

#include <new>
#include <utility>

namespace kaldran {

// While this is set, a replacement of operator new must throw std::bad_alloc as soon as it has no memory.
constinit inline thread_local bool allocation_may_fail = false;

// False when `work` was cut short because memory ran out.
template <typename Work>
[[nodiscard]] bool try_allocating(const Work& work)
{
    struct Permission {
        bool before = std::exchange(allocation_may_fail, true);
        ~Permission() { allocation_may_fail = before; }
    };

    try {
        const Permission permission;
        work();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace kaldran
