#include "debugger/target/control/memory.h"

#include "debugger/shell_calls/shell_calls.h"
#include "debugger/target/control/host_target.h"
#include "debugger/target/interface/paged_address.h"

#include <algorithm>
#include <vector>

namespace kaldran::debugger {
namespace {

std::size_t words_for(const ValuePlace& place)
{
    return std::max<std::size_t>((std::size_t{place.width} + kWordBits - 1) / kWordBits, 1);
}

// One field request for each word of the value; the word at the lowest address is the last of `words`.
bool transfer_value(TargetCode code, const ValuePlace& place, std::span<std::uint32_t> words)
{
    const std::size_t count = words_for(place);
    if (!tgt_host().connected || count > words.size())
        return false;
    WordAddress address = addr_with_page(tgt_target(), place.address, place.page).address;
    for (std::size_t slot = count; slot-- > 0; ++address) {
        const TargetRequest request{.address = address,
                                    .bit_offset = place.bit_offset,
                                    .length = std::min(place.width, kWordBits),
                                    .buffer = words.subspan(slot, 1)};
        if (!tgt_access(code, request))
            return false;
    }
    return true;
}

std::uint32_t extend(std::uint32_t field, std::uint32_t width, CTypeWord type)
{
    if (width == 0 || width >= kWordBits)
        return field;
    const std::uint32_t mask = (1U << width) - 1;
    const bool negative = type.is_signed() && (field >> (width - 1) & 1) != 0;
    return negative ? field | ~mask : field & mask;
}

bool write_block(WordAddress address, std::span<const std::uint32_t> words, std::uint16_t attribute)
{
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

std::optional<std::uint32_t> tgt_read_word(WordAddress address)
{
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
    return write_block(address, words, 0);
}

bool tgt_write_section(WordAddress address, std::span<const std::uint32_t> words, bool is_code)
{
    return note_change(write_block(address, words, is_code ? kAttrText : 0));
}

bool tgt_fill_words(WordAddress address, std::uint32_t word_count, std::uint32_t value)
{
    return note_change(
        tgt_access(TGT_FILL_MEM, {.address = address, .length = bits_of_words(word_count), .buffer = {&value, 1}}));
}

} // namespace kaldran::debugger
