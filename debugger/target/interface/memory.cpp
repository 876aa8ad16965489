// Requests for words and bit fields of memory. The caller sees the program, never the trap words that lie over it.
#include "debugger/target/interface/handlers.h"

namespace kaldran::debugger {
namespace {

constexpr WordRange kPeripherals = {WordAddress(0x808000), WordAddress(0x8080A4)};

bool access_failed(Target& target, WordAddress address)
{
    return tgt_error_set(target, TargetErrorCode::MemoryAccess, TGT_ERRC_MEMORY, address.value);
}

// The words of a request, once the map allows the access and the processor is halted for it.
std::optional<WordRange> begin_access(Target& target, TargetCode code, TargetRequest& request, std::uint16_t required)
{
    const auto words = words_of_request(request);
    if (!words && has_option(target, TGT_OPT_MAP_CHECK)) {
        tgt_error_set(target, TargetErrorCode::OutsideMap, TGT_ERRC_MAP, request.address.value);
        return std::nullopt;
    }
    if (!words || request.buffer.size() < (code == TGT_FILL_MEM ? 1 : *words)) {
        access_failed(target, request.address);
        return std::nullopt;
    }

    const WordRange range{request.address, request.address + (*words - 1), request.page};
    const auto attribute = tgt_map_lookup(target, range, required);
    if (!attribute || !tgt_halt_for_access(target))
        return std::nullopt;
    if (code != TGT_WRITE_BLOCK)
        request.attribute = *attribute;
    return range;
}

bool transfer(Target& target, EmuCode code, TargetRequest& request)
{
    return emu_request(target.emu, code, request) || access_failed(target, request.address);
}

// The breakpoints that were lifted are planted again however the transfer ends.
bool transfer_block(Target& target, EmuCode code, TargetRequest& request, const WordRange& range)
{
    if (tgt_bp_lift_range(target, range) && transfer(target, code, request))
        return tgt_bp_replant_range(target, range);
    const TargetError reason = target.current_error;
    static_cast<void>(tgt_bp_replant_range(target, range));
    target.current_error = reason;
    return false;
}

bool overwrite(Target& target, EmuCode code, TargetRequest& request, const WordRange& range)
{
    if (!transfer(target, code, request))
        return false;
    tgt_bp_mark_overwritten(target, range);
    return tgt_bp_replant_range(target, range);
}

TargetRequest request_for(WordAddress address, std::uint16_t page, std::span<std::uint32_t> words)
{
    return {.address = address, .length = bits_of_words(words.size()), .page = page, .buffer = words};
}

bool read_words(Target& target, WordAddress address, std::uint16_t page, std::span<std::uint32_t> words)
{
    TargetRequest request = request_for(address, page, words);
    return tgt_read_mem(target, TGT_READ_MEM, request);
}

// Reading a port can change it, so only words that the map calls plain memory are read before they are asked for.
bool may_read_ahead(Target& target, WordAddress address, std::uint16_t page)
{
    const TargetMapEntry* entry = tgt_map_find(target, {address, address, page}, kAttrRead);
    return has_option(target, TGT_OPT_WORD_CACHE) && entry != nullptr && (entry->attribute & kAttrPort) == 0 &&
           entry->last - address >= target.state.word_cache.words.size() - 1;
}

std::optional<std::uint32_t> tgt_read_word_cached(Target& target, WordAddress address, std::uint16_t page)
{
    WordCache& cache = target.state.word_cache;
    if (cache.valid && cache.page == page && address - cache.first < cache.words.size())
        return cache.words[address - cache.first];

    const bool ahead = may_read_ahead(target, address, page);
    cache = {.first = address, .page = page};
    if (!read_words(target, address, page, std::span(cache.words).first(ahead ? cache.words.size() : 1)))
        return std::nullopt;
    cache.valid = ahead;
    return cache.words[0];
}

// A field lies in one word or runs on into the next; the two are taken as one 64-bit number.
struct Field {
    unsigned offset;
    unsigned length;

    std::size_t words() const { return offset + length > kWordBits ? 2 : 1; }
    std::uint64_t mask() const { return ((std::uint64_t{1} << length) - 1) << offset; }
};

std::optional<Field> field_of(Target& target, const TargetRequest& request)
{
    if (request.length >= 1 && request.length <= kWordBits && request.bit_offset < kWordBits && !request.buffer.empty())
        return Field{request.bit_offset, request.length};
    access_failed(target, request.address);
    return std::nullopt;
}

} // namespace

bool tgt_read_mem(Target& target, TargetCode code, TargetRequest& request)
{
    const auto range = begin_access(target, code, request, kAttrRead);
    if (!range)
        return false;
    if (code == TGT_READ_BLOCK)
        return transfer_block(target, EMU_READ_BLOCK, request, *range);
    if (!transfer(target, EMU_READ_MEM, request))
        return false;
    tgt_bp_hide_range(target, *range, request.buffer);
    return true;
}

bool tgt_write_mem(Target& target, TargetCode code, TargetRequest& request)
{
    const auto range = begin_access(target, code, request, kAttrWrite);
    if (!range)
        return false;
    const bool written = code == TGT_WRITE_BLOCK
                             ? transfer_block(target, EMU_WRITE_BLOCK, request, *range)
                             : overwrite(target, code == TGT_FILL_MEM ? EMU_FILL_MEM : EMU_WRITE_MEM, request, *range);
    if (!written || !tgt_cache_invalidate(target, range->first, range->last).has_value())
        return false;
    if (range->page == kPeripherals.page && kPeripherals.covers(*range))
        tgt_notice_push(target, code, TargetErrorCode::PeripheralWritten, range->first.value);
    return true;
}

bool tgt_read_field(Target& target, TargetCode /*code*/, TargetRequest& request)
{
    const auto field = field_of(target, request);
    if (!field)
        return false;
    const auto attribute = tgt_map_lookup(target, {request.address, request.address, request.page}, kAttrRead);
    if (!attribute || !tgt_halt_for_access(target))
        return false;
    request.attribute = *attribute;

    std::uint64_t bits = 0;
    for (unsigned i = 0; i < field->words(); ++i) {
        const auto word = tgt_read_word_cached(target, request.address + i, request.page);
        if (!word)
            return false;
        bits |= std::uint64_t{*word} << i * kWordBits;
    }
    request.buffer[0] = static_cast<std::uint32_t>((bits & field->mask()) >> field->offset);
    return true;
}

bool tgt_write_field(Target& target, TargetCode /*code*/, TargetRequest& request)
{
    const auto field = field_of(target, request);
    if (!field)
        return false;
    if (field->offset == 0 && field->length == kWordBits)
        return tgt_write_mem(target, TGT_WRITE_MEM, request);

    std::array<std::uint32_t, 2> pair{};
    const auto words = std::span(pair).first(field->words());
    if (!read_words(target, request.address, request.page, words))
        return false;
    const std::uint64_t others = (std::uint64_t{pair[1]} << kWordBits | pair[0]) & ~field->mask();
    const std::uint64_t bits = others | (std::uint64_t{request.buffer[0]} << field->offset & field->mask());
    pair = {static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> kWordBits)};
    TargetRequest write_back = request_for(request.address, request.page, words);
    return tgt_write_mem(target, TGT_WRITE_MEM, write_back);
}

} // namespace kaldran::debugger
