/*
 * Translates between PC screen bytes, Unicode and UTF-8. Two picture tables, indexed by the byte,
 * serve the way to Unicode, and the upper one is searched for the way back. utf8_to_pc_text joins
 * the steps: it decodes a leading character, looks up its byte, and otherwise copies one byte as
 * it is.
 */
#include "platform/code_page.h"

#include <bit>
#include <string_view>

namespace kaldran {
namespace {

constexpr std::uint8_t kDelete = 0x7F;
constexpr std::uint8_t kFirstHighCharacter = 0x80;

constexpr std::u32string_view kControlPictures = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr char32_t kDeletePicture = U'⌂';
constexpr std::u32string_view kHighCharacters = U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
                                                U"áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
                                                U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                                                U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";

// A byte is an index into its table, so one character too few would shift the pictures after it
// and let the last byte read past the end.
static_assert(kControlPictures.size() == 32 && kHighCharacters.size() == 128);

} // namespace

char32_t pc_character_to_unicode(std::uint8_t character)
{
    if (character < kControlPictures.size())
        return kControlPictures[character];
    if (character >= kFirstHighCharacter)
        return kHighCharacters[character - kFirstHighCharacter];
    return character == kDelete ? kDeletePicture : character;
}

std::optional<std::uint8_t> unicode_to_pc_character(char32_t code)
{
    // Only the upper table is searched, so ASCII and the pictures of control codes give nothing.
    // U+00E9 is at index 2 and gives 82h.
    const std::size_t index = kHighCharacters.find(code);
    if (index == std::u32string_view::npos)
        return std::nullopt;
    return static_cast<std::uint8_t>(kFirstHighCharacter + index);
}

void append_utf8(std::string& text, char32_t code)
{
    constexpr char32_t kLeadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
    // Each comparison that holds adds a continuation byte: E9h needs one, and becomes C3h A9h.
    const int continuations = (code >= 0x80) + (code >= 0x800) + (code >= 0x10000);
    text += static_cast<char>(kLeadBits[continuations] | code >> (6 * continuations));
    for (int left = continuations - 1; left >= 0; --left)
        text += static_cast<char>(0x80 | (code >> (6 * left) & 0x3F));
}

std::optional<Utf8Character> leading_utf8_character(std::string_view text)
{
    constexpr int kLongestSequence = 4;
    const auto lead = static_cast<std::uint8_t>(text.empty() ? 0 : text.front());
    const int length = std::countl_one(lead);
    // The lead byte's run of one bits is the length. ASCII and empty text give 0 and a stray
    // continuation byte gives 1, so all three are refused here, as is a sequence cut short.
    if (length < 2 || length > kLongestSequence || std::ssize(text) < length)
        return std::nullopt;

    // The mask strips the length bits: C3h leaves 3, and A9h then makes it 3 << 6 | 29h = E9h.
    Utf8Character character = {lead & (0x7FU >> length), static_cast<std::size_t>(length)};
    for (const char next : text.substr(1, character.length - 1)) {
        const auto byte = static_cast<std::uint8_t>(next);
        if (std::countl_one(byte) != 1)
            return std::nullopt;
        character.code = character.code << 6 | (byte & 0x3FU);
    }
    return character;
}

std::string utf8_to_pc_text(std::string_view text)
{
    std::string cells;
    while (!text.empty()) {
        const std::optional<Utf8Character> character = leading_utf8_character(text);
        const std::optional<std::uint8_t> cell = character ? unicode_to_pc_character(character->code) : std::nullopt;
        cells += cell ? static_cast<char>(*cell) : text.front();
        // At least one byte goes each time, so the loop ends. A valid character without a PC byte,
        // such as E2h 82h AChfor the euro sign, becomes one cell per byte.
        text.remove_prefix(cell ? character->length : 1);
    }
    return cells;
}

} // namespace kaldran
