// Little-endian fields in byte buffers. The caller has checked that a field lies inside its buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kaldran {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

constexpr unsigned kBitsPerByte = 8;

// The bytes at `offset` and `offset` + 1 must exist: 34h 12h load as 1234h.
constexpr std::uint16_t load_le16(ByteView bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

constexpr std::uint32_t load_le32(ByteView bytes, std::size_t offset)
{
    // The high half is widened to unsigned 32 bits before the shift, so a half of 8000h or more
    // does not pass through a signed int.
    return load_le16(bytes, offset) | std::uint32_t{load_le16(bytes, offset + 2)} << 16;
}

constexpr void store_le16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = static_cast<std::uint8_t>(value);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void store_le32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value)
{
    // The cast keeps the low half, which goes first: 12345678h is stored as 78h 56h 34h 12h.
    store_le16(bytes, offset, static_cast<std::uint16_t>(value));
    store_le16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

// The vector grows by two bytes and may move its storage, so a ByteView taken earlier may no
// longer be valid.
inline void append_le16(Bytes& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void append_le32(Bytes& bytes, std::uint32_t value)
{
    append_le16(bytes, static_cast<std::uint16_t>(value));
    append_le16(bytes, static_cast<std::uint16_t>(value >> 16));
}

// Nothing is copied: the view lasts only as long as the characters behind `text`.
inline ByteView bytes_of(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view text_of(ByteView bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace kaldran
