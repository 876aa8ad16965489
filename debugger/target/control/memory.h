// The DSP's memory as the debugger reads and writes it. Every call fails at once while the target is not connected;
// any other failure leaves its reason on the target error stack. A write raises WIN_F_MEMORY.
#pragma once

#include "debugger/program/coff/ctype_word.h"
#include "hardware/address.h"

#include <cstdint>
#include <optional>
#include <span>

namespace kaldran::debugger {

struct ValuePlace {
    WordAddress address;
    std::uint16_t page = 0;            // FFFFh: the current one
    std::uint32_t width = kScalarBits; // in bits
    std::uint16_t bit_offset = 0;
};

// A value of up to 32 bits arrives in words[0], extended as its type asks; for a floating-point type words[1], if
// there is one, is cleared. A wider value fills a word for each 32 bits, the one at the lowest address last. A value
// that `words` cannot hold is refused.
[[nodiscard]] bool tgt_read_value(const ValuePlace& place, std::span<std::uint32_t> words, CTypeWord type);
[[nodiscard]] bool tgt_write_value(const ValuePlace& place, std::span<const std::uint32_t> words);

// While one lives, the words of its range are read at once, in as few requests as the memory map allows, and a read of
// a value that lies in them is answered from them. A window holds one over a refresh, whose values would otherwise be
// a request each. The words that the map does not let be read together, and ports, are still read when asked for; any
// request but a field or register read drops what is held.
class TgtReadAhead {
public:
    TgtReadAhead(WordAddress first, std::uint32_t words, std::uint16_t page = 0);
    ~TgtReadAhead();
    TgtReadAhead(const TgtReadAhead&) = delete;
    TgtReadAhead& operator=(const TgtReadAhead&) = delete;
};

std::optional<std::uint32_t> tgt_read_word(WordAddress address);
[[nodiscard]] bool tgt_write_word(WordAddress address, std::uint32_t word);

// Block transfers, much faster than word after word. They raise no update.
[[nodiscard]] bool tgt_read_block(WordAddress address, std::span<std::uint32_t> words);
[[nodiscard]] bool tgt_write_block(WordAddress address, std::span<const std::uint32_t> words);

// The loader's block write; code goes to TX memory.
[[nodiscard]] bool tgt_write_section(WordAddress address, std::span<const std::uint32_t> words, bool is_code);

// Refused when the length in bits does not fit in a request.
[[nodiscard]] bool tgt_fill_words(WordAddress address, std::uint32_t word_count, std::uint32_t value);

} // namespace kaldran::debugger
