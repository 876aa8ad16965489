/*
 * Checks what happens to heap requests that cannot be met. The fixture installs recovery callbacks
 * that append characters to steps, so a test can read there which were called and in what order;
 * the last one throws in place of ending the program. A failed new runs this recovery, while the
 * heap_try calls and try_allocating fail without it.
 */
#include "debugger/shell/heap/heap.h"
#include "platform/allocation.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

// Under the address sanitizer too, a request that cannot be met is to fail instead of ending the test.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}

namespace kaldran::debugger {
namespace {

constexpr std::size_t kTooMuch = std::numeric_limits<std::size_t>::max() / 4;

struct GaveUp {};

// Short enough never to allocate.
std::string steps;

template <char Step>
void record()
{
    steps += Step;
}

// The length of steps stands for the caches left: at lengths 1 and 3 this reports success, at 5
// that nothing was freed.
bool release_two_caches()
{
    record<'c'>();
    return steps.size() < 4;
}

class Heap : public testing::Test {
    void SetUp() override
    {
        static constexpr void (*kSacrifices[])() = {record<'1'>, record<'2'>};
        steps.clear();
        heap_set_recovery({release_two_caches, kSacrifices, record<'.'>, [] { throw GaveUp{}; }});
    }

    void TearDown() override { heap_set_recovery({}); }
};

TEST_F(Heap, AFailedNewGivesUpCachesThenTheRestThenTheProgram)
{
    std::vector<char> huge;
    EXPECT_THROW(huge.reserve(kTooMuch), GaveUp);
    EXPECT_EQ(steps, "c.c.c12.");
}

TEST_F(Heap, RecoveryStopsAsSoonAsTheRequestFits)
{
    // Four characters at the start make the caches count as used up, so the first sacrifice comes
    // next.
    steps = "long";
    EXPECT_TRUE(heap_reclaim(100));
    EXPECT_EQ(steps, "longc1.");
}

TEST_F(Heap, PlainRequestsFailWithoutRecoveryOrLoss)
{
    const std::size_t blocks = heap_block_count();
    void* block = std::memcpy(heap_alloc(4), "abc", 4);
    EXPECT_EQ(heap_block_count(), blocks + 1);
    EXPECT_EQ(heap_try_alloc(kTooMuch), nullptr);
    EXPECT_EQ(heap_try_realloc(block, kTooMuch), nullptr);
    EXPECT_EQ(heap_move(block, kTooMuch), block);
    // 300 * 300 is 90'000 bytes, refused here although heap_realloc gives 100'000 below.
    EXPECT_EQ(heap_calloc(300, 300), nullptr);
    std::vector<char> huge;
    EXPECT_FALSE(try_allocating([&] { huge.reserve(kTooMuch); }));
    EXPECT_EQ(steps, "");

    block = heap_realloc(heap_move(block, 4), 100'000);
    EXPECT_STREQ(static_cast<char*>(block), "abc");
    heap_free(block);
    EXPECT_EQ(heap_block_count(), blocks);
}

TEST_F(Heap, NewBlocksAreCleared)
{
    constexpr std::size_t kSize = 200;
    for (const auto allocate : {+[] { return heap_alloc(kSize); }, +[] { return heap_calloc(kSize / 2, 2); }}) {
        // Dirties and frees a block of the same size first, so that reused memory would show up as
        // not cleared.
        heap_free(std::memset(heap_try_alloc(kSize), 0xFF, kSize));
        char* block = static_cast<char*>(allocate());
        EXPECT_EQ(std::count(block, block + kSize, 0), kSize);
        heap_free(block);
    }
}

} // namespace
} // namespace kaldran::debugger
