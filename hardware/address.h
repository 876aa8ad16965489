// The DSP's word, and the two ways of naming a place on a board's system bus.
#pragma once

#include <compare>
#include <cstdint>

namespace kaldran {

// An address of one kind. Arithmetic wraps at 32 bits; addresses of different kinds do not mix.
template <typename Kind>
struct Address {
    std::uint32_t value = 0;

    constexpr Address() = default;
    constexpr explicit Address(std::uint32_t number) : value(number) {}

    constexpr auto operator<=>(const Address&) const = default;

    constexpr Address operator+(std::uint32_t count) const { return Address(value + count); }
    constexpr Address operator-(std::uint32_t count) const { return Address(value - count); }
    constexpr std::uint32_t operator-(Address start) const { return value - start.value; }
    constexpr Address& operator+=(std::uint32_t count) { return *this = *this + count; }
    constexpr Address& operator-=(std::uint32_t count) { return *this = *this - count; }
    constexpr Address& operator++() { return *this += 1; }
    constexpr Address& operator--() { return *this -= 1; }
};

// Counts 32-bit words, as the DSP does.
using WordAddress = Address<struct WordKind>;

// Counts bytes on the board's bus, as the host's window does.
using ByteAddress = Address<struct ByteKind>;

constexpr std::uint32_t kBytesPerWord = 4;
constexpr std::uint32_t kWordBits = 32;

// The DSP drives 24 address lines.
constexpr std::uint32_t kAddressMask = 0xFFFFFF;

constexpr ByteAddress to_byte_address(WordAddress address)
{
    return ByteAddress(address.value * kBytesPerWord);
}

// The word that holds the byte.
constexpr WordAddress to_word_address(ByteAddress address)
{
    return WordAddress(address.value / kBytesPerWord);
}

} // namespace kaldran
