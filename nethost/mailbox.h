// The mailbox in the board's memory, and the requests and replies that pass through it. Byte 4i + k of a message is
// byte k of word i.
#pragma once

#include "hardware/address.h"
#include "platform/bytes.h"

#include <algorithm>
#include <array>

namespace kaldran::nethost {

// The DSP program writes a request here, and NETHOST its reply over it.
constexpr WordAddress MBX_DATA{0x40};
constexpr std::size_t kMailboxWords = 64;
constexpr std::size_t kMailboxBytes = kMailboxWords * kBytesPerWord;

// The DSP program posts the request by changing this word.
constexpr WordAddress MBX_FLAG{0x80};

constexpr std::size_t kResult = 2; // where a reply has it

// Where the arguments of a request and the payload of a reply begin.
constexpr std::size_t kPayload = 4;
constexpr std::size_t kMostPayloadBytes = kMailboxBytes - kPayload;

// A text in a reply needs room for its NUL.
constexpr std::size_t kLongestReplyText = kMostPayloadBytes - 1;

constexpr int kFailed = -1;

enum Service : std::uint8_t {
    SRV_ECHO = 0x00,
    SRV_PUTC = 0x01,
    SRV_POLL_KEY = 0x02,
    SRV_EXIT = 0x03,
    SRV_ESC_TEST = 0x04,
    SRV_ARGV = 0x05,
    SRV_PUTS = 0x06,
    SRV_TIME = 0x07,
    SRV_GETENV = 0x08,
    SRV_SYSTEM = 0x09,
    SRV_USER = 0x80, // to BFh
    SRV_GRAPHICS = 0xC0,
    SRV_STDIO = 0xC1,
    SRV_DOSCALLS = 0xC2,
};

struct Message {
    std::array<std::uint8_t, kMailboxBytes> bytes{};

    // Word 0 included.
    std::size_t word_count() const { return bytes[0]; }
    std::uint32_t word(std::size_t index) const { return load_le32(bytes, index * kBytesPerWord); }
    void set_word(std::size_t index, std::uint32_t value) { store_le32(bytes, index * kBytesPerWord, value); }
};

// Offsets count bytes. Whatever has a length of its own ends with the request at the latest.
struct HostRequest : Message {
    std::uint8_t tag() const { return bytes[1]; }
    std::uint8_t service() const { return bytes[2]; }
    std::uint8_t sub_code() const { return bytes[3]; }

    std::int16_t short_at(std::size_t offset) const { return static_cast<std::int16_t>(load_le16(bytes, offset)); }
    std::int32_t long_at(std::size_t offset) const { return static_cast<std::int32_t>(load_le32(bytes, offset)); }

    ByteView data_from(std::size_t offset) const
    {
        const ByteView sent = ByteView(bytes).first(std::min(word_count(), kMailboxWords) * kBytesPerWord);
        return sent.subspan(std::min(offset, sent.size()));
    }

    std::string_view string_at(std::size_t offset) const
    {
        const std::string_view rest = text_of(data_from(offset));
        return rest.substr(0, rest.find('\0'));
    }

    // The string that begins with the first word after the one at `offset`.
    std::string_view string_after(std::size_t offset) const
    {
        return string_at(offset + (string_at(offset).size() / kBytesPerWord + 1) * kBytesPerWord);
    }
};

// What a service does not set keeps the bytes of the reply before.
struct HostReply : Message {
    void set_tag(std::uint8_t tag) { bytes[1] = tag; }

    std::int16_t result() const { return static_cast<std::int16_t>(load_le16(bytes, kResult)); }
    void set_result(int value) { store_le16(bytes, kResult, static_cast<std::uint16_t>(value)); }

    // Word 0 alone, without a tag.
    void preset()
    {
        set_payload_size(0);
        set_tag(0);
    }

    std::span<std::uint8_t> payload() { return std::span(bytes).subspan(kPayload); }

    void set_payload_size(std::size_t size)
    {
        bytes[0] = static_cast<std::uint8_t>((kPayload + size + kBytesPerWord - 1) / kBytesPerWord);
    }

    // A signed value is sign-extended.
    template <typename... Values>
    void append_words(Values... values)
    {
        (set_word(bytes[0]++, static_cast<std::uint32_t>(values)), ...);
    }

    // Of at most kLongestReplyText characters.
    void set_text(std::string_view text)
    {
        *std::ranges::copy(bytes_of(text), payload().begin()).out = 0;
        set_payload_size(text.size() + 1);
    }
};

} // namespace kaldran::nethost
