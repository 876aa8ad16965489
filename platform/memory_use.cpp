#include "platform/memory_use.h"

#include <malloc.h>

namespace kaldran {

MemoryUse memory_use()
{
    const struct mallinfo2 heap = mallinfo2();
    return {heap.uordblks + heap.hblkhd, heap.fordblks, heap.ordblks + heap.smblks, heap.keepcost,
            heap.arena + heap.hblkhd};
}

} // namespace kaldran
