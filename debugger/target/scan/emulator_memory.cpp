// The requests that work on the emulator memory alone. None changes anything unless all of it lies inside.
#include "debugger/target/scan/handlers.h"
#include "hardware/scan_path.h"
#include "platform/allocation.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace kaldran::debugger {
namespace {

// One end of a bit copy: where its bits are counted from, and the position of each.
struct ScatterEnd {
    // Counted in bits from the start of the memory: word 10, bit 3 is 163. It has 64 bits because
    // a 32-bit word offset times 16 would not fit in 32.
    std::uint64_t origin;
    // A view into the emulator memory and not a copy, so a write over the table changes the
    // positions seen here.
    std::span<const std::uint16_t> positions;
};

// The caller must have checked that the table lies inside the memory.
ScatterEnd scatter_end(ScanDevice& device, std::uint32_t offset, std::uint16_t bit, std::uint32_t table,
                       std::uint32_t count)
{
    return {std::uint64_t{offset} * kScanWordBits + bit, vector_at(device, table, count)};
}

// Whether the words from the end's origin to `last` take in any of the table's words.
bool meets_table(const ScatterEnd& end, std::uint64_t last, std::uint32_t table, std::uint32_t count)
{
    // `last` is included: words 100 to 110 meet a table of 5 words at 110, but not one at 111.
    return end.origin / kScanWordBits < std::uint64_t{table} + count && table <= last;
}

// Counts the entries from `first` on that move by one bit at a time in both tables, each table
// keeping its own direction. From 5, 6, 7, 9 to 12, 11, 10, 9 gives 3, as the source then jumps by
// two.
std::uint32_t run_length(std::span<const std::uint16_t> from, std::span<const std::uint16_t> to, std::uint32_t first)
{
    // The last entry has no next one to compare with.
    if (first + 1 == from.size())
        return 1;
    // The 16-bit values are subtracted as int, so a downward step comes out as -1 and does not
    // wrap.
    const int from_step = from[first + 1] - from[first];
    const int to_step = to[first + 1] - to[first];
    if (std::abs(from_step) != 1 || std::abs(to_step) != 1)
        return 1;
    std::uint32_t end = first + 2;
    while (end < from.size() && from[end] - from[end - 1] == from_step && to[end] - to[end - 1] == to_step)
        ++end;
    return end - first;
}

ScatterRun scatter_run(std::span<const std::uint16_t> from, std::span<const std::uint16_t> to, std::uint32_t first)
{
    const std::uint32_t length = run_length(from, to, first);
    const std::uint32_t last = first + length - 1;
    // Positions in a run change by one throughout, so the lower of its two ends is the lowest of
    // all. The run is reversed when one table climbs while the other falls; with a single entry
    // both comparisons are false and it is not.
    return {.first = first,
            .length = length,
            .lowest_from = std::min(from[first], from[last]),
            .lowest_to = std::min(to[first], to[last]),
            .reversed = (from[first] < from[last]) != (to[first] < to[last])};
}

// Splits the tables into runs that cover each entry once and in order. The tables are copied as
// well, source first, so that holds_for can tell later whether they have changed.
void find_runs(ScatterPlan& plan, std::span<const std::uint16_t> from, std::span<const std::uint16_t> to)
{
    plan.positions.assign(from.begin(), from.end());
    plan.positions.insert(plan.positions.end(), to.begin(), to.end());
    plan.runs.clear();
    plan.highest_from = 0;
    plan.highest_to = 0;
    // A run has at least one entry, so the loop always moves on.
    for (std::uint32_t first = 0; first < from.size(); first += plan.runs.back().length) {
        const ScatterRun& run = plan.runs.emplace_back(scatter_run(from, to, first));
        plan.highest_from = std::max(plan.highest_from, run.lowest_from + run.length - 1);
        plan.highest_to = std::max(plan.highest_to, run.lowest_to + run.length - 1);
    }
}

// Table offsets alone prove nothing, since the memory there may have been rewritten, so the
// contents are compared too. The origins are left out: one plan serves the same tables wherever
// the bits are read from or put.
bool holds_for(const ScatterPlan& plan, const ScanRequest& request, const ScatterEnd& from, const ScatterEnd& to)
{
    const std::span<const std::uint16_t> positions(plan.positions);
    // The size must be compared before first() and last(), which may not ask for more than the
    // span holds. It also keeps an emptied plan from matching, as the count is never 0 here.
    return plan.source_table == request.source_table && plan.destination_table == request.destination_table &&
           positions.size() == from.positions.size() * 2 &&
           std::ranges::equal(positions.first(from.positions.size()), from.positions) &&
           std::ranges::equal(positions.last(to.positions.size()), to.positions);
}

// The highest position in each table, for a scatter without a plan.
std::pair<std::uint32_t, std::uint32_t> highest_positions(const ScatterEnd& from, const ScatterEnd& to)
{
    std::uint16_t highest_from = 0;
    std::uint16_t highest_to = 0;
    for (std::size_t i = 0; i < from.positions.size(); ++i) {
        highest_from = std::max(highest_from, from.positions[i]);
        highest_to = std::max(highest_to, to.positions[i]);
    }
    return {highest_from, highest_to};
}

// Nothing when there is no memory for a new plan: the bits are then copied one at a time.
const ScatterPlan* plan_for(ScanDevice& device, const ScanRequest& request, const ScatterEnd& from,
                            const ScatterEnd& to)
{
    // Numbers the scatters, so that the plan with the lowest last_use is the one longest unused.
    const std::uint64_t use = ++device.scatters;
    for (ScatterPlan& plan : device.scatter_plans) {
        if (holds_for(plan, request, from, to)) {
            plan.last_use = use;
            return &plan;
        }
    }
    // No plan fits, so the one longest unused is overwritten.
    ScatterPlan& plan = *std::ranges::min_element(device.scatter_plans, {}, &ScatterPlan::last_use);
    if (!try_allocating([&] { find_runs(plan, from.positions, to.positions); })) {
        // The attempt may have stopped with new positions and only part of the runs. Emptying the
        // plan keeps it from being matched later.
        plan = {};
        return nullptr;
    }
    plan.source_table = request.source_table;
    plan.destination_table = request.destination_table;
    plan.last_use = use;
    return &plan;
}

void copy_bit(std::span<std::uint16_t> memory, std::uint64_t source, std::uint64_t destination)
{
    // Bit 163 is bit 3 of word 10. The bit is taken out before the destination word is changed, so
    // both may lie in the same word.
    const unsigned bit = memory[source / kScanWordBits] >> source % kScanWordBits & 1U;
    const unsigned place = destination % kScanWordBits;
    std::uint16_t& word = memory[destination / kScanWordBits];
    word = static_cast<std::uint16_t>((word & ~(1U << place)) | bit << place);
}

// Goes strictly in table order, so an entry sees the bits that earlier ones have written.
void copy_entries(std::span<std::uint16_t> memory, const ScatterEnd& from, const ScatterEnd& to, std::uint32_t first,
                  std::uint32_t count)
{
    for (std::uint32_t i = first; i < first + count; ++i)
        copy_bit(memory, from.origin + from.positions[i], to.origin + to.positions[i]);
}

// A run is copied in pieces of up to 32 bits. Each lies in at most three words, and is read and written back with the
// four words from its first one, which the caller has found inside the memory. In the loop of every run, so these are
// not calls of their own.
constexpr unsigned kPieceBits = 32;
// A 32-bit piece that begins at bit 15 of a word ends at bit 46, in the third word. The fourth is
// there to fill the 64-bit number.
constexpr std::size_t kWindowWords = 4;

// The emulator memory is taken four words at a time, as a 64-bit number in the PC's byte order.
static_assert(std::endian::native == std::endian::little);

[[gnu::always_inline]] inline std::uint64_t window_at(const std::uint16_t* words)
{
    std::uint64_t window = 0;
    // memcpy because a 16-bit word need not be aligned for a 64-bit access.
    std::memcpy(&window, words, sizeof window);
    return window;
}

[[gnu::always_inline]] inline void put_window(std::uint16_t* words, std::uint64_t window)
{
    std::memcpy(words, &window, sizeof window);
}

// The count must stay below 64, the width of the number shifted. The callers pass 32 at most.
[[gnu::always_inline]] inline std::uint64_t low_bits(unsigned count)
{
    return (std::uint64_t{1} << count) - 1;
}

// The lowest `count` bits in the opposite order.
[[gnu::always_inline]] inline std::uint64_t reversed_bits(std::uint64_t piece, unsigned count)
{
    // Reversing all 64 bits leaves the piece at the top, and the shift brings it down again: with
    // a count of 3, 110 becomes 011. A count of 0 would shift by 64, which is undefined.
    return scan_bits_reversed(piece) >> (64 - count);
}

// Moves up to 32 bits through two windows. The shift within a word is at most 15, so 47 bits are
// enough and nothing falls off the top of the 64.
[[gnu::always_inline]] inline void copy_piece(std::uint16_t* memory, std::uint64_t source, std::uint64_t destination,
                                              unsigned count, bool reversed)
{
    const std::uint64_t bits = window_at(memory + source / kScanWordBits) >> source % kScanWordBits & low_bits(count);
    const std::uint64_t piece = reversed ? reversed_bits(bits, count) : bits;
    std::uint16_t* const words = memory + destination / kScanWordBits;
    const unsigned shift = destination % kScanWordBits;
    // Bits of the window outside the piece are written back as they were. Nothing else may change
    // those four words between the read and the write.
    put_window(words, (window_at(words) & ~(low_bits(count) << shift)) | piece << shift);
}

// A piece of the run at a time, unless it reads bits that it writes: those copies depend on the order of the entries.
void copy_run(std::span<std::uint16_t> memory, const ScatterEnd& from, const ScatterEnd& to, const ScatterRun& run)
{
    const std::uint64_t source = from.origin + run.lowest_from;
    const std::uint64_t destination = to.origin + run.lowest_to;
    // Two ranges of equal length overlap when each starts before the other ends: bits 100 to 119
    // and 110 to 129 do, 100 to 107 and 110 to 117 do not.
    if (source < destination + run.length && destination < source + run.length) {
        copy_entries(memory, from, to, run.first, run.length);
        return;
    }
    if (run.length <= kPieceBits) {
        copy_piece(memory.data(), source, destination, run.length, run.reversed);
        return;
    }
    for (std::uint32_t done = 0; done < run.length; done += kPieceBits) {
        const unsigned count = std::min(kPieceBits, run.length - done);
        // In a reversed run the first source piece belongs at the top of the destination. With 40
        // bits, source bits 0 to 31 go to 8 to 39, and 32 to 39 go to 0 to 7.
        const std::uint64_t place = run.reversed ? destination + run.length - done - count : destination + done;
        copy_piece(memory.data(), source + done, place, count, run.reversed);
    }
}

} // namespace

// The memory range is checked before the buffer, so a request that fails on both is answered with
// NoMemory. A buffer longer than the count keeps its remaining words.
ScanStatus scan_upload(ScanDevice& device, ScanRequest& request)
{
    if (!in_memory(device, request.source, request.count))
        return ScanStatus::NoMemory;
    if (request.buffer.size() < request.count)
        return ScanStatus::BadRequest;
    std::ranges::copy(vector_at(device, request.source, request.count), request.buffer.begin());
    return ScanStatus::Ok;
}

ScanStatus scan_download(ScanDevice& device, ScanRequest& request)
{
    if (!in_memory(device, request.destination, request.count))
        return ScanStatus::NoMemory;
    if (request.buffer.size() < request.count)
        return ScanStatus::BadRequest;
    std::ranges::copy(request.buffer.first(request.count), device.memory.begin() + request.destination);
    return ScanStatus::Ok;
}

ScanStatus scan_fill(ScanDevice& device, ScanRequest& request)
{
    if (!in_memory(device, request.destination, request.count))
        return ScanStatus::NoMemory;
    if (request.buffer.empty())
        return ScanStatus::BadRequest;
    // One word from the buffer is repeated over the whole range, so the buffer need not be as long
    // as the count.
    std::ranges::fill(vector_at(device, request.destination, request.count), request.buffer[0]);
    return ScanStatus::Ok;
}

ScanStatus scan_copy(ScanDevice& device, ScanRequest& request)
{
    if (!in_memory(device, request.source, request.count) || !in_memory(device, request.destination, request.count))
        return ScanStatus::NoMemory;
    const auto source = vector_at(device, request.source, request.count);
    const auto destination = vector_at(device, request.destination, request.count);
    // The direction lets the ranges overlap. Copying 4 words from 10 to 12 starts with word 13, as
    // going upwards would overwrite words 12 and 13 before they were read. Equal offsets need no
    // copy.
    if (request.destination < request.source)
        std::ranges::copy(source, destination.begin());
    else if (request.destination > request.source)
        std::ranges::copy_backward(source, destination.end());
    return ScanStatus::Ok;
}

// Hands out memory from the bottom up by moving next_free. A count of 0 reserves nothing and asks
// instead: the request gets back the next free offset and, in its count, the words still
// available.
ScanStatus scan_alloc(ScanDevice& device, ScanRequest& request)
{
    // One word is always held back, so next_free stays below the memory size and this subtraction
    // does not wrap.
    const std::uint32_t available = kEmulatorMemoryWords - device.next_free - 1;
    if (request.count > available)
        return ScanStatus::NoMemory;
    // Answered before next_free moves, so a request that cannot take its answer reserves nothing.
    if (const ScanStatus answered = answer_long(request, device.next_free); answered != ScanStatus::Ok)
        return answered;
    if (request.count == 0)
        request.count = available;
    else
        device.next_free += request.count;
    return ScanStatus::Ok;
}

// Gives back everything at once. Single blocks are not tracked, so a count other than 0 is
// refused.
ScanStatus scan_free(ScanDevice& device, ScanRequest& request)
{
    if (request.count != 0)
        return ScanStatus::BadFree;
    device.next_free = 0;
    return ScanStatus::Ok;
}

// Each bit is copied in the order of the tables, and reads what the copies before it wrote.
ScanStatus scan_scatter_bits(ScanDevice& device, ScanRequest& request)
{
    const std::uint32_t count = request.count;
    if (count == 0)
        return ScanStatus::BadRequest;
    // The tables must be known to lie inside before they are viewed or read.
    if (!in_memory(device, request.source_table, count) || !in_memory(device, request.destination_table, count))
        return ScanStatus::NoMemory;
    const ScatterEnd from = scatter_end(device, request.source, request.source_bit, request.source_table, count);
    const ScatterEnd to =
        scatter_end(device, request.destination, request.destination_bit, request.destination_table, count);
    const ScatterPlan* plan = plan_for(device, request, from, to);
    const auto [highest_from, highest_to] =
        plan != nullptr ? std::pair(plan->highest_from, plan->highest_to) : highest_positions(from, to);
    // The highest position in each table bounds all the others, so one test for each end covers
    // every entry while the tables stay as they are.
    const std::uint64_t last_read = (from.origin + highest_from) / kScanWordBits;
    const std::uint64_t last_written = (to.origin + highest_to) / kScanWordBits;
    const std::span<std::uint16_t> memory(device.memory);
    if (last_read >= memory.size() || last_written >= memory.size())
        return ScanStatus::NoMemory;

    // The runs describe the tables as they were at the start. If the scatter writes into either
    // table, later positions may change, and the loop at the end has to read each one afresh.
    if (plan != nullptr && !meets_table(to, last_written, request.source_table, count) &&
        !meets_table(to, last_written, request.destination_table, count)) {
        // A window begins at the latest in the last word touched and takes four words. Too close
        // to the end of the memory it would reach past it, so the bits are copied singly there.
        if (std::max(last_read, last_written) + kWindowWords > memory.size()) {
            copy_entries(memory, from, to, 0, count);
            return ScanStatus::Ok;
        }
        for (const ScatterRun& run : plan->runs)
            copy_run(memory, from, to, run);
        return ScanStatus::Ok;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        // Read from memory on each pass, so a position that an earlier copy has altered is used
        // with its new value.
        const std::uint64_t source = from.origin + from.positions[i];
        const std::uint64_t destination = to.origin + to.positions[i];
        // This copy may run over its own tables, and so make a position that was not checked above.
        if (std::max(source, destination) / kScanWordBits >= memory.size())
            return ScanStatus::NoMemory;
        copy_bit(memory, source, destination);
    }
    return ScanStatus::Ok;
}

// Stores the masked difference of each word pair at the destination and answers 1 if any was not
// 0. It does not stop at the first difference, since the destination must be filled to its end.
ScanStatus scan_compare(ScanDevice& device, ScanRequest& request)
{
    for (const std::uint32_t offset : {request.source, request.operand, request.mask, request.destination}) {
        if (!in_memory(device, offset, request.count))
            return ScanStatus::NoMemory;
    }
    std::vector<std::uint16_t>& memory = device.memory;
    bool differs = false;
    for (std::uint32_t i = 0; i < request.count; ++i) {
        // 0x1234 against 0x1230 under the mask 0x00FF gives 0x0004. All three words are read
        // before the result is stored, so the destination may have the same offset as one of the
        // inputs.
        const std::uint16_t difference =
            (memory[request.source + i] ^ memory[request.operand + i]) & memory[request.mask + i];
        memory[request.destination + i] = difference;
        differs = differs || difference != 0;
    }
    return answer_word(request, differs ? 1 : 0);
}

} // namespace kaldran::debugger
