/*
 * Hands out small pieces of memory from large blocks. Pieces are not freed one by one: they last
 * until salloc_init clears the pool or the pool itself goes. A failed allocation ends the program,
 * so callers need no check.
 */
#include "nethost/sall.h"

#include "platform/program.h"
#include "platform/screen.h"

#include <algorithm>

namespace kaldran::nethost {
namespace {

constexpr std::size_t kGrain = 4;
constexpr int kOutOfMemoryStatus = 10;

[[noreturn]] void give_up()
{
    print_error("FATAL : allocation failed\n");
    exit_program(kOutOfMemoryStatus);
}

void add_block(Pool& pool)
{
    try {
        pool.left = pool.blocks.emplace_front();
    } catch (const std::bad_alloc&) {
        give_up();
    }
}

} // namespace

void salloc_init(Pool& pool)
{
    pool = {};
}

std::span<char> salloc(Pool& pool, std::size_t size)
{
    // No block could hold more. Checked first, this also keeps the rounding from overflowing.
    if (size > kPoolBlockBytes)
        give_up();
    // Rounded up to a multiple of 4, so 5 bytes take 8. If the current block has too little left,
    // its remainder is given up.
    const std::size_t rounded = (size + kGrain - 1) / kGrain * kGrain;
    if (rounded > pool.left.size())
        add_block(pool);
    const std::span<char> piece = pool.left.first(rounded);
    pool.left = pool.left.subspan(rounded);
    return piece;
}

std::string_view salloc_text(Pool& pool, std::string_view text)
{
    // One byte more than the text is reserved, but the view leaves it out: "boot.out" takes 12
    // bytes and has length 8.
    const std::span<char> piece = salloc(pool, text.size() + 1);
    std::ranges::copy(text, piece.begin());
    return {piece.data(), text.size()};
}

} // namespace kaldran::nethost
