#include "boardtest/hex_input.h"

#include "boards/console/keyboard_helpers.h"
#include "boards/console/tick_helpers.h"
#include "hardware/address.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "sectfile/bsf/bsf.h"

#include <algorithm>

namespace kaldran::boardtest {
namespace {

constexpr std::size_t kMostDigits = 6;

struct LeavingKey {
    std::uint16_t key;
    unsigned flag;
};

constexpr LeavingKey kLeavingKeys[] = {
    {kKeyEscape, kLeaveByEscape}, {0x4B00, kLeaveByLeft}, {0x4D00, kLeaveByRight},
    {0x4800, kLeaveByUp},         {0x5000, kLeaveByDown},
};

unsigned leaving_flag(std::uint16_t key)
{
    const auto* found = std::ranges::find(kLeavingKeys, key, &LeavingKey::key);
    return found != std::end(kLeavingKeys) ? found->flag : 0;
}

bool is_digit_key(std::uint16_t key)
{
    return (key >= '0' && key <= '9') || (key >= 'a' && key <= 'f');
}

// False for a key that changes nothing.
bool edit(std::string& text, std::uint16_t key)
{
    if (is_digit_key(key) && text.size() < kMostDigits) {
        text += static_cast<char>(key);
        print("%c", key);
        return true;
    }
    if (key == kKeyBackspace && !text.empty()) {
        text.pop_back();
        put_text("\b \b");
        return true;
    }
    return false;
}

} // namespace

HexAnswer srt_input_hex(const HexPrompt& prompt)
{
    const std::uint32_t fallback = std::clamp(prompt.preset, prompt.low, prompt.high);
    std::string text = srt_hex_text(prompt.preset);
    put_text(text);
    for (;;) {
        const std::uint16_t key = boards::kbd_read_key();
        const std::uint32_t value = srt_parse_hex(text);
        if (key == kKeyEnter && !text.empty() && value >= prompt.low && value <= prompt.high) {
            put_text(prompt.ends_line ? "\n" : "");
            return {value};
        }
        if (const unsigned flag = leaving_flag(key) & prompt.leaving_keys; flag != 0)
            return {fallback, flag};
        if (key == kKeyEnter && input_ended())
            return {fallback, kLeaveByEscape};
        if (!edit(text, key))
            boards::tick_beep_triple();
    }
}

std::string srt_hex_text(std::uint32_t value)
{
    return pc_format("%lx", std::min(value, kAddressMask));
}

std::uint32_t srt_parse_hex(std::string_view text)
{
    return text.size() <= kMostDigits ? sectfile::bsf_hex_value(text) : 0;
}

std::string srt_byte_hex(std::uint8_t value)
{
    return pc_format("%02x", value);
}

std::string srt_word_hex(std::uint16_t value)
{
    return pc_format("%04x", value);
}

} // namespace kaldran::boardtest
