// The requests that work on the emulator memory alone. None changes anything unless all of it lies inside.
#include "debugger/target/scan/handlers.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

// One end of a bit copy: where its bits are counted from, and the position of each.
struct BitRun {
    std::uint64_t origin;
    std::span<const std::uint16_t> positions;
};

BitRun bit_run(ScanDevice& device, std::uint32_t offset, std::uint16_t bit, std::uint32_t table, std::uint32_t count)
{
    return {std::uint64_t{offset} * kScanWordBits + bit, vector_at(device, table, count)};
}

// The last word that each run's bits lie in. The runs have as many positions, and one loop goes through both.
std::pair<std::uint64_t, std::uint64_t> last_words(const BitRun& from, const BitRun& to)
{
    std::uint16_t highest_from = 0;
    std::uint16_t highest_to = 0;
    for (std::size_t i = 0; i < from.positions.size(); ++i) {
        highest_from = std::max(highest_from, from.positions[i]);
        highest_to = std::max(highest_to, to.positions[i]);
    }
    return {(from.origin + highest_from) / kScanWordBits, (to.origin + highest_to) / kScanWordBits};
}

// Whether the words from the run's origin to `last` take in any of the table's words.
bool meets_table(const BitRun& run, std::uint64_t last, std::uint32_t table, std::uint32_t count)
{
    return run.origin / kScanWordBits < std::uint64_t{table} + count && table <= last;
}

void copy_bit(std::span<std::uint16_t> memory, std::uint64_t source, std::uint64_t destination)
{
    const unsigned bit = memory[source / kScanWordBits] >> source % kScanWordBits & 1U;
    const unsigned place = destination % kScanWordBits;
    std::uint16_t& word = memory[destination / kScanWordBits];
    word = static_cast<std::uint16_t>((word & ~(1U << place)) | bit << place);
}

} // namespace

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
    std::ranges::fill(vector_at(device, request.destination, request.count), request.buffer[0]);
    return ScanStatus::Ok;
}

ScanStatus scan_copy(ScanDevice& device, ScanRequest& request)
{
    if (!in_memory(device, request.source, request.count) || !in_memory(device, request.destination, request.count))
        return ScanStatus::NoMemory;
    const auto source = vector_at(device, request.source, request.count);
    const auto destination = vector_at(device, request.destination, request.count);
    if (request.destination < request.source)
        std::ranges::copy(source, destination.begin());
    else if (request.destination > request.source)
        std::ranges::copy_backward(source, destination.end());
    return ScanStatus::Ok;
}

ScanStatus scan_alloc(ScanDevice& device, ScanRequest& request)
{
    const std::uint32_t available = kEmulatorMemoryWords - device.next_free - 1;
    if (request.count > available)
        return ScanStatus::NoMemory;
    if (const ScanStatus answered = answer_long(request, device.next_free); answered != ScanStatus::Ok)
        return answered;
    if (request.count == 0)
        request.count = available;
    else
        device.next_free += request.count;
    return ScanStatus::Ok;
}

ScanStatus scan_free(ScanDevice& device, ScanRequest& request)
{
    if (request.count != 0)
        return ScanStatus::BadFree;
    device.next_free = 0;
    return ScanStatus::Ok;
}

ScanStatus scan_scatter_bits(ScanDevice& device, ScanRequest& request)
{
    const std::uint32_t count = request.count;
    if (count == 0)
        return ScanStatus::BadRequest;
    if (!in_memory(device, request.source_table, count) || !in_memory(device, request.destination_table, count))
        return ScanStatus::NoMemory;
    const BitRun from = bit_run(device, request.source, request.source_bit, request.source_table, count);
    const BitRun to = bit_run(device, request.destination, request.destination_bit, request.destination_table, count);
    const auto [last_read, last_written] = last_words(from, to);
    if (last_read >= device.memory.size() || last_written >= device.memory.size())
        return ScanStatus::NoMemory;

    const std::span<std::uint16_t> memory(device.memory);
    if (!meets_table(to, last_written, request.source_table, count) &&
        !meets_table(to, last_written, request.destination_table, count)) {
        for (std::uint32_t i = 0; i < count; ++i)
            copy_bit(memory, from.origin + from.positions[i], to.origin + to.positions[i]);
        return ScanStatus::Ok;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t source = from.origin + from.positions[i];
        const std::uint64_t destination = to.origin + to.positions[i];
        // This copy may run over its own tables, and so make a position that was not checked above.
        if (std::max(source, destination) / kScanWordBits >= memory.size())
            return ScanStatus::NoMemory;
        copy_bit(memory, source, destination);
    }
    return ScanStatus::Ok;
}

ScanStatus scan_compare(ScanDevice& device, ScanRequest& request)
{
    for (const std::uint32_t offset : {request.source, request.operand, request.mask, request.destination}) {
        if (!in_memory(device, offset, request.count))
            return ScanStatus::NoMemory;
    }
    std::vector<std::uint16_t>& memory = device.memory;
    bool differs = false;
    for (std::uint32_t i = 0; i < request.count; ++i) {
        const std::uint16_t difference =
            (memory[request.source + i] ^ memory[request.operand + i]) & memory[request.mask + i];
        memory[request.destination + i] = difference;
        differs = differs || difference != 0;
    }
    return answer_word(request, differs ? 1 : 0);
}

} // namespace kaldran::debugger
