/*
 * Moves values and blocks of words between the host and target memory. Values pass through
 * transfer_value, one field request for each word, while block, section and fill calls send a
 * single request through tgt_access. During the life of a TgtReadAhead, field reads are answered
 * from the words it fetched where possible and go to the target otherwise. Those words sit in the
 * shared HostTargetState, and tgt_access drops them on a write or a block read.
 */
#include "debugger/target/control/memory.h"

#include "debugger/shell_calls/shell_calls.h"
#include "debugger/target/control/host_target.h"
#include "debugger/target/control/memory_map.h"
#include "debugger/target/interface/paged_address.h"

#include <algorithm>
#include <vector>

namespace kaldran::debugger {
namespace {

std::size_t words_for(const ValuePlace& place)
{
    // Rounds up to whole words, so 40 bits take two words of 32; a width of 0 still counts as one
    // word.
    return std::max<std::size_t>((std::size_t{place.width} + kWordBits - 1) / kWordBits, 1);
}

std::optional<std::uint32_t> held_word(WordAddress address)
{
    const HostTargetState& host = tgt_host();
    // The subtraction is unsigned: an address below held_first wraps to a huge index, so the one
    // comparison rejects both sides of the range.
    const std::uint32_t index = address - host.held_first;
    return index < host.held_words.size() ? host.held_words[index] : std::nullopt;
}

// A field as TGT_READ_FIELD would give it, from the words read ahead.
std::optional<std::uint32_t> held_field(const TargetRequest& request)
{
    const unsigned offset = request.bit_offset;
    if (tgt_host().held_words.empty() || request.length < 1 || request.length > kWordBits || offset >= kWordBits)
        return std::nullopt;
    const auto low = held_word(request.address);
    // The second word is needed only when the field crosses into it; otherwise 0 stands in, so a
    // missing neighbour does not matter. For offset 28 and length 8, a low word of 0xA0000000 and
    // a high word of 0x5 give 0x5A.
    const auto high = offset + request.length > kWordBits ? held_word(request.address + 1) : std::optional(0U);
    if (!low || !high)
        return std::nullopt;
    const std::uint64_t bits = std::uint64_t{*high} << kWordBits | *low;
    return static_cast<std::uint32_t>(bits >> offset & ((std::uint64_t{1} << request.length) - 1));
}

// One field request for each word of the value; the word at the lowest address is the last of `words`.
bool transfer_value(TargetCode code, const ValuePlace& place, std::span<std::uint32_t> words)
{
    const std::size_t count = words_for(place);
    if (!tgt_host().connected || count > words.size())
        return false;
    WordAddress address = addr_with_page(tgt_target(), place.address, place.page).address;
    // Slots count down while addresses count up: a two-word value at 0x100 has that word in
    // words[1] and the one at 0x101 in words[0]. A failure stops the loop with the earlier words
    // already transferred.
    for (std::size_t slot = count; slot-- > 0; ++address) {
        const TargetRequest request{.address = address,
                                    .bit_offset = place.bit_offset,
                                    .length = std::min(place.width, kWordBits),
                                    .buffer = words.subspan(slot, 1)};
        const auto held = code == TGT_READ_FIELD ? held_field(request) : std::nullopt;
        if (held)
            words[slot] = *held;
        else if (!tgt_access(code, request))
            return false;
    }
    return true;
}

// Where a range can be read with one request: to its end with mapping off, else to the end of the readable map entry
// that holds its first word. Nothing for a word that no such entry holds, or that lies in a port.
std::uint32_t readable_run(WordAddress first, std::uint32_t words)
{
    if (!map_enabled())
        return words;
    for (const MapEntry& entry : map_table()) {
        // Wraps to a large number when the entry starts after `first`, which then fails the length
        // test. With an entry of 0x40 words at 0x100, a request for 0x20 words at 0x130 is cut to
        // 0x10.
        const std::uint32_t into = first - entry.start;
        if (entry.page == 0 && (entry.attribute & (kAttrRead | kAttrPort)) == kAttrRead && into < entry.length)
            return std::min(words, entry.length - into);
    }
    return 0;
}

// The read is only a forecast of what the window will ask for, so its failure is left for those reads to report.
void read_ahead_run(WordAddress first, std::span<std::optional<std::uint32_t>> held)
{
    std::vector<std::uint32_t> words(held.size());
    Target& target = tgt_target();
    if (tgt_access(TGT_READ_MEM, {.address = first, .length = bits_of_words(words.size()), .buffer = words})) {
        std::ranges::copy(words, held.begin());
        return;
    }
    // Only an error that is not fatal is taken off the stack. The held entries stay empty, so
    // later field reads go to the target.
    const TargetError* reason = tgt_error_find(target);
    if (reason != nullptr && (reason->classes & TGT_ERRC_FATAL) == 0)
        tgt_error_remove(target, reason);
}

std::uint32_t extend(std::uint32_t field, std::uint32_t width, CTypeWord type)
{
    // A full word needs no extension, and shifting by its width would be undefined. For width 4,
    // the field 0xA becomes 0xFFFFFFFA when signed and stays 0xA when unsigned.
    if (width == 0 || width >= kWordBits)
        return field;
    const std::uint32_t mask = (1U << width) - 1;
    const bool negative = type.is_signed() && (field >> (width - 1) & 1) != 0;
    return negative ? field | ~mask : field & mask;
}

bool write_block(WordAddress address, std::span<const std::uint32_t> words, std::uint16_t attribute)
{
    // The request takes a span of mutable words, so the caller's constant words are copied.
    std::vector<std::uint32_t> buffer(words.begin(), words.end());
    return tgt_access(
        TGT_WRITE_BLOCK,
        {.address = address, .length = bits_of_words(words.size()), .attribute = attribute, .buffer = buffer});
}

bool note_change(bool written)
{
    if (written)
        dbg_raise_updates(WIN_F_MEMORY);
    return written;
}

} // namespace

bool tgt_read_value(const ValuePlace& place, std::span<std::uint32_t> words, CTypeWord type)
{
    if (!transfer_value(TGT_READ_FIELD, place, words))
        return false;
    if (place.width <= kWordBits) {
        words[0] = extend(words[0], place.width, type);
        // Only words[0] has been read for a value this narrow, so the second word of a floating
        // value is cleared rather than left with old contents.
        if (type.is_floating() && words.size() > 1)
            words[1] = 0;
    }
    return true;
}

bool tgt_write_value(const ValuePlace& place, std::span<const std::uint32_t> words)
{
    std::vector<std::uint32_t> buffer(words.begin(), words.end());
    return note_change(transfer_value(TGT_WRITE_FIELD, place, buffer));
}

// There is one shared set of held words, so these objects must not be nested: a second one
// replaces the words of the first, and its destructor leaves none.
TgtReadAhead::TgtReadAhead(WordAddress first, std::uint32_t words, std::uint16_t page)
{
    HostTargetState& host = tgt_host();
    host.held_words.clear();
    if (!host.connected || tgt_target().fatal)
        return;
    first = addr_with_page(tgt_target(), first, page).address;
    // Cuts the range at the end of the address space, so that it does not wrap to address 0.
    words = std::min(words, kAddressMask + 1 - (first.value & kAddressMask));
    // Collected in a local vector, because the TGT_READ_MEM requests below make tgt_access clear
    // held_words each time.
    std::vector<std::optional<std::uint32_t>> held(words);
    for (std::uint32_t done = 0; done < words;) {
        const std::uint32_t run = readable_run(first + done, words - done);
        if (run > 0)
            read_ahead_run(first + done, std::span(held).subspan(done, run));
        // An unreadable word has a run of 0; stepping over it leaves its entry empty and keeps the
        // loop moving.
        done += std::max(run, 1U);
    }
    host.held_first = first;
    host.held_words = std::move(held);
}

TgtReadAhead::~TgtReadAhead()
{
    tgt_host().held_words.clear();
}

std::optional<std::uint32_t> tgt_read_word(WordAddress address)
{
    // Reading the word as a value, not as a block, lets the words read ahead answer it.
    std::uint32_t word = 0;
    return tgt_read_value({address}, {&word, 1}, BasicType::UnsignedLong) ? std::optional(word) : std::nullopt;
}

bool tgt_write_word(WordAddress address, std::uint32_t word)
{
    return tgt_write_value({address}, {&word, 1});
}

bool tgt_read_block(WordAddress address, std::span<std::uint32_t> words)
{
    return tgt_access(TGT_READ_BLOCK, {.address = address, .length = bits_of_words(words.size()), .buffer = words});
}

bool tgt_write_block(WordAddress address, std::span<const std::uint32_t> words)
{
    // Unlike tgt_write_section, this raises no update of the memory windows.
    return write_block(address, words, 0);
}

bool tgt_write_section(WordAddress address, std::span<const std::uint32_t> words, bool is_code)
{
    return note_change(write_block(address, words, is_code ? kAttrText : 0));
}

bool tgt_fill_words(WordAddress address, std::uint32_t word_count, std::uint32_t value)
{
    // The length covers the whole range, while the buffer holds just the one word to repeat.
    return note_change(
        tgt_access(TGT_FILL_MEM, {.address = address, .length = bits_of_words(word_count), .buffer = {&value, 1}}));
}

} // namespace kaldran::debugger
