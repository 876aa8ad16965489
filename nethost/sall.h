// A pool of memory that is handed out in small pieces and given back only as a whole.
#pragma once

#include <array>
#include <cstddef>
#include <forward_list>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

namespace kaldran::nethost {

// What a block of 16 KB has left beside its link.
constexpr std::size_t kPoolBlockBytes = 16380;

struct Pool {
    std::forward_list<std::array<char, kPoolBlockBytes>> blocks; // the newest first
    std::span<char> left;                                        // of the newest
};

// Frees every piece.
void salloc_init(Pool& pool);

// A piece of `size` bytes, raised to a multiple of 4. When none can be had, the program ends with status 10.
std::span<char> salloc(Pool& pool, std::size_t size);

std::string_view salloc_text(Pool& pool, std::string_view text);

// A record may need a stricter alignment than a piece has, so it gets room to move in.
template <typename Record>
Record& salloc_record(Pool& pool)
{
    static_assert(std::is_trivially_destructible_v<Record>, "the pool calls no destructors");
    std::size_t room = sizeof(Record) + alignof(Record);
    void* place = salloc(pool, room).data();
    return *std::construct_at(static_cast<Record*>(std::align(alignof(Record), sizeof(Record), place, room)));
}

} // namespace kaldran::nethost
