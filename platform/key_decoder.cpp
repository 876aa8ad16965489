/*
 * Assembles single bytes from a terminal into key words and mouse reports. The first byte held in
 * pending_ decides which path feed takes: none starts afresh, ESC leads through after_escape to
 * continue_sequence, and a UTF-8 lead byte to continue_character. A finished or broken sequence is
 * taken out of pending_, while the held mouse buttons last from one report to the next. When the
 * bytes stop, give_up settles what is left.
 */
#include "platform/key_decoder.h"

#include "platform/code_page.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace kaldran {
namespace {

constexpr char kEscape = '\033';
constexpr char kDelete = '\177';
constexpr std::size_t kLongestSequence = 32;
constexpr unsigned kLargestParameter = 9999;

// A key is named by a sequence's last letter, or by its first parameter before a "~". The second parameter is 1 + the
// KeyModifier bits.
struct GreyKey {
    char letter;
    std::array<unsigned, 2> numbers;
    ScanCode scan_code;
};

constexpr GreyKey kGreyKeys[] = {
    {'A', {}, kScanUp},       {'B', {}, kScanDown},    {'C', {}, kScanRight}, {'D', {}, kScanLeft},
    {'H', {1, 7}, kScanHome}, {'F', {4, 8}, kScanEnd}, {0, {2}, kScanInsert}, {0, {3}, kScanDelete},
    {0, {5}, kScanPageUp},    {0, {6}, kScanPageDown},
};

// F1 to F10. The first four also come as the letters P to S.
constexpr std::array<unsigned, 10> kFunctionKeyNumbers{11, 12, 13, 14, 15, 17, 18, 19, 20, 21};

std::optional<KeyWord> function_key(unsigned index, unsigned modifiers)
{
    return extended_key_word(kScanF1 + index, modifiers);
}

std::optional<KeyWord> sequence_key(char last, unsigned number, unsigned modifiers)
{
    if (last == 'Z')
        return kShiftTabKeyWord;
    if (last >= 'P' && last <= 'S')
        return function_key(static_cast<unsigned>(last - 'P'), modifiers);

    // Zero means that no number came, and it also fills the unused places in kGreyKeys, so it must
    // not count as a match there.
    const bool numbered = last == '~' && number != 0;
    // The position in the list is the key's index, as the numbers have a gap: 15 is at 4, for F5,
    // and 17 at 5, for F6.
    if (const auto* found = std::ranges::find(kFunctionKeyNumbers, number);
        numbered && found != kFunctionKeyNumbers.end())
        return function_key(static_cast<unsigned>(found - kFunctionKeyNumbers.begin()), modifiers);
    for (const GreyKey& key : kGreyKeys) {
        if (numbered ? std::ranges::count(key.numbers, number) > 0 : key.letter == last)
            return extended_key_word(key.scan_code, modifiers);
    }
    return std::nullopt;
}

std::optional<KeyWord> alt_key(std::uint8_t character)
{
    // Goes from the character to its key and then to that key's Alt word: 'a' has scan code 0x1E
    // and gives 0x1E00.
    return extended_key_word(key_scan_code(key_word_of(character)), kAltHeld);
}

std::array<unsigned, 3> parameters_of(std::string_view sequence)
{
    std::array<unsigned, 3> parameters{};
    std::size_t index = 0;
    for (const char c : sequence) {
        // Other characters are passed over, so the whole sequence may be given: ESC [ 1 ; 5 C
        // yields 1, 5 and 0. The limit keeps long numbers from overflowing.
        if (c == ';')
            ++index;
        else if (is_digit(c) && index < parameters.size())
            parameters[index] = std::min(parameters[index] * 10 + static_cast<unsigned>(c - '0'), kLargestParameter);
    }
    return parameters;
}

bool is_final_byte(std::uint8_t byte)
{
    return byte >= '@' && byte <= '~';
}

} // namespace

std::optional<TerminalEvent> KeyDecoder::feed(std::uint8_t byte)
{
    if (pending_.empty())
        return start(byte);
    if (pending_.front() != kEscape)
        return continue_character(byte);
    return pending_.size() == 1 ? after_escape(byte) : continue_sequence(byte);
}

std::optional<TerminalEvent> KeyDecoder::give_up()
{
    const std::string sequence = std::exchange(pending_, {});
    // Two bytes can only be ESC with '[' or 'O', which then counts as that key with Alt. Longer
    // remains and partial characters are dropped.
    if (!sequence.starts_with(kEscape) || sequence.size() > 2)
        return std::nullopt;
    return sequence.size() == 1 ? kEscapeKeyWord : alt_key(static_cast<std::uint8_t>(sequence[1]));
}

std::optional<TerminalEvent> KeyDecoder::start(std::uint8_t byte)
{
    // The count of leading one bits tells the byte's role in UTF-8: 0 is ASCII, 1 a continuation
    // byte, and 2 to 4 the first byte of a character that long.
    const int leading_ones = std::countl_one(byte);
    if (byte == kEscape || (leading_ones >= 2 && leading_ones <= 4)) {
        pending_.assign(1, static_cast<char>(byte));
        return std::nullopt;
    }
    if (leading_ones > 0)
        return std::nullopt;
    if (byte == '\n')
        return kEnterKeyWord;
    return byte == kDelete ? kBackspaceKeyWord : key_word_of(byte);
}

std::optional<TerminalEvent> KeyDecoder::after_escape(std::uint8_t byte)
{
    if (byte == kEscape)
        return kEscapeKeyWord; // the second one may begin a sequence
    if (byte == '[' || byte == 'O') {
        pending_ += static_cast<char>(byte);
        return std::nullopt;
    }
    pending_.clear();
    if (byte == '\t')
        return kShiftTabKeyWord;
    return byte >= ' ' && byte < kDelete ? alt_key(byte) : std::nullopt;
}

std::optional<TerminalEvent> KeyDecoder::continue_sequence(std::uint8_t byte)
{
    constexpr std::string_view kConsoleFunctionKey = "\033[[";
    // A control or non-ASCII byte breaks off the sequence and is then taken as a new start, so an
    // ESC here is not lost.
    if (byte < ' ' || byte >= kDelete) {
        pending_.clear();
        return start(byte);
    }
    // Bytes past the limit are not stored, but the sequence still runs to its final byte, so its
    // tail is not taken for typing.
    if (pending_.size() < kLongestSequence)
        pending_ += static_cast<char>(byte);
    // '[' is itself in the range of final bytes, so without the exception ESC [ [ would end here,
    // before its letter came.
    if (!is_final_byte(byte) || pending_ == kConsoleFunctionKey)
        return std::nullopt;

    const std::string sequence = std::exchange(pending_, {});
    if (sequence.starts_with(kConsoleFunctionKey))
        return byte >= 'A' && byte <= 'E' ? function_key(byte - unsigned{'A'}, 0) : std::nullopt;
    const auto [first, second, third] = parameters_of(sequence);
    if (sequence.starts_with("\033[<"))
        return to_upper(static_cast<char>(byte)) == 'M' ? mouse_report(first, second, third, byte == 'm')
                                                        : std::nullopt;
    // Some terminals leave out the first parameter after "ESC O".
    const unsigned modifiers = sequence.starts_with("\033O") && second == 0 ? first : second;
    // Modifiers arrive as 1 plus the bits: 5 becomes 4, which is Ctrl, and a missing one becomes
    // 0.
    return sequence_key(static_cast<char>(byte), first, std::max(modifiers, 1U) - 1);
}

std::optional<TerminalEvent> KeyDecoder::continue_character(std::uint8_t byte)
{
    if (std::countl_one(byte) != 1) {
        pending_.clear();
        return start(byte);
    }
    pending_ += static_cast<char>(byte);
    if (std::ssize(pending_) < std::countl_one(static_cast<std::uint8_t>(pending_.front())))
        return std::nullopt;

    const std::optional<Utf8Character> typed = leading_utf8_character(std::exchange(pending_, {}));
    const std::optional<std::uint8_t> character = typed ? unicode_to_pc_character(typed->code) : std::nullopt;
    return character ? std::optional(make_key_word(0, *character)) : std::nullopt;
}

std::optional<TerminalEvent> KeyDecoder::mouse_report(unsigned code, unsigned x, unsigned y, bool released)
{
    constexpr unsigned kWheelOrExtraButton = 0xC0, kMotion = 0x20, kButtonNumber = 0x03;
    constexpr unsigned kButtonBits[] = {1, 0, 2, 0}; // left, middle, right, none
    if (code & kWheelOrExtraButton)
        return std::nullopt;
    const unsigned button = kButtonBits[code & kButtonNumber];
    // Motion leaves the held buttons alone. Pressing left, pressing right and then releasing left
    // gives 1, 3 and 2.
    if (!(code & kMotion))
        buttons_ = released ? buttons_ & ~button : buttons_ | button;
    return MouseReport{buttons_, std::max(static_cast<int>(x) - 1, 0), std::max(static_cast<int>(y) - 1, 0)};
}

} // namespace kaldran
