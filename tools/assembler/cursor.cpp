/*
 * Reads words, quoted texts and integer expressions from the front of a text and removes what it
 * has read. An expression is computed while it is read: operation takes a term, then as many
 * operators as bind tightly enough, and calls itself for each right operand, while term comes back
 * to it for parentheses. A mistake is recorded by fail and reading goes on, so callers must look
 * at error afterwards.
 */
#include "tools/assembler/cursor.h"

#include "hardware/address.h"
#include "platform/format.h"
#include "platform/text.h"

#include <charconv>

namespace kaldran::tools {
namespace {

bool is_word_char(char c)
{
    return is_letter(c) || is_digit(c) || c == '_' || c == '$' || c == '.';
}

// After the opening quote.
std::string text_up_to(Cursor& cursor, char quote)
{
    // The two tables run in parallel: a letter's position in kEscapes picks its character in
    // kEscaped. Another character after a backslash stands for itself, so \" does not end the
    // text.
    constexpr std::string_view kEscapes = "nrt0";
    constexpr char kEscaped[] = {'\n', '\r', '\t', '\0'};

    std::string text;
    std::string_view& rest = cursor.rest;
    for (; !rest.empty() && rest.front() != quote; rest.remove_prefix(1)) {
        // A backslash that ends the whole text has nothing to escape and is kept as it is.
        const bool escaped = rest.front() == '\\' && rest.size() > 1;
        rest.remove_prefix(escaped ? 1 : 0);
        const std::size_t escape = escaped ? kEscapes.find(rest.front()) : std::string_view::npos;
        text += escape == std::string_view::npos ? rest.front() : kEscaped[escape];
    }
    cursor.expect({&quote, 1});
    return text;
}

// The numeral must not be empty, as its last character is looked at. "0x" is tested before the
// suffixes, or "0x1B" would count as binary for its B. "10h" is 16 and "101b" is 5. A hexadecimal
// number with a suffix needs a leading digit, as in "0FFh", because term takes other words for
// symbols.
std::uint32_t number(Cursor& cursor, std::string_view numeral)
{
    std::string_view digits = numeral;
    int base = 10;
    if (starts_with_ignoring_case(digits, "0x")) {
        base = 16;
        digits.remove_prefix(2);
    } else if (const char suffix = to_upper(digits.back()); suffix == 'H' || suffix == 'B') {
        base = suffix == 'H' ? 16 : 2;
        digits.remove_suffix(1);
    }
    std::uint32_t value = 0;
    const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (status != std::errc() || end != digits.data() + digits.size())
        cursor.fail(pc_format("%s is not a 32-bit number", numeral));
    return value;
}

std::uint32_t term(Cursor& cursor)
{
    // Unsigned arithmetic wraps, so -1 becomes 0xFFFFFFFF. The sign applies to the next term alone
    // and so binds tighter than the binary operators.
    if (cursor.accept("-"))
        return 0U - term(cursor);
    if (cursor.accept("~"))
        return ~term(cursor);
    if (cursor.accept("(")) {
        const std::uint32_t value = cursor.expression();
        cursor.expect(")");
        return value;
    }
    if (cursor.accept("'")) {
        const std::string text = text_up_to(cursor, '\'');
        if (text.size() != 1)
            cursor.fail("one character expected between the quotes");
        // Without the cast to an unsigned byte, a character above 127 could spread its sign
        // through the upper bits. For an empty text, text[0] is the terminating zero.
        return static_cast<std::uint8_t>(text[0]);
    }

    const std::string_view word = cursor.word();
    if (!word.empty() && is_digit(word.front()))
        return number(cursor, word);
    // Without a symbol_value function, every name is undefined.
    const auto value = cursor.symbol_value ? cursor.symbol_value(word) : std::nullopt;
    if (!value)
        cursor.fail(word.empty() ? "a value expected" : pc_format("%s is not defined", word));
    return value.value_or(0);
}

// Wide enough that no operation on two 32-bit values overflows.
using Wide = std::int64_t;

// A higher precedence binds tighter. apply gets signed 32-bit values in 64 bits, and operation
// cuts the result back to 32. The right shift masks off the sign bits first and so brings in
// zeros: -1 >> 28 is 15.
struct BinaryOperator {
    std::string_view mark;
    int precedence;
    Wide (*apply)(Wide, Wide);
};

// A mark comes before the shorter ones that it begins with.
constexpr BinaryOperator kOperators[] = {
    {"*", 8, [](Wide a, Wide b) { return a * b; }},
    {"/", 8, [](Wide a, Wide b) { return a / b; }},
    {"%", 8, [](Wide a, Wide b) { return a % b; }},
    {"+", 7, [](Wide a, Wide b) { return a + b; }},
    {"-", 7, [](Wide a, Wide b) { return a - b; }},
    {"<<", 6, [](Wide a, Wide b) { return b < 0 || b >= kWordBits ? 0 : a << b; }},
    {">>", 6, [](Wide a, Wide b) { return b < 0 || b >= kWordBits ? 0 : (a & UINT32_MAX) >> b; }},
    {"<=", 5, [](Wide a, Wide b) { return Wide{a <= b}; }},
    {">=", 5, [](Wide a, Wide b) { return Wide{a >= b}; }},
    {"<", 5, [](Wide a, Wide b) { return Wide{a < b}; }},
    {">", 5, [](Wide a, Wide b) { return Wide{a > b}; }},
    {"==", 4, [](Wide a, Wide b) { return Wide{a == b}; }},
    {"!=", 4, [](Wide a, Wide b) { return Wide{a != b}; }},
    {"&", 3, [](Wide a, Wide b) { return a & b; }},
    {"^", 2, [](Wide a, Wide b) { return a ^ b; }},
    {"|", 1, [](Wide a, Wide b) { return a | b; }},
};

const BinaryOperator* accept_operator(Cursor& cursor, int above)
{
    // The first mark that fits decides. If it does not bind tighter than "above", nothing is read
    // and the operator is left for an outer call of operation.
    for (const BinaryOperator& candidate : kOperators)
        if (trimmed(cursor.rest).starts_with(candidate.mark))
            return candidate.precedence > above && cursor.accept(candidate.mark) ? &candidate : nullptr;
    return nullptr;
}

// Equal precedence is refused on the right, so operators group from the left: in "10 - 4 - 3" the
// inner call stops after 4, which gives 6 and then 3. In "2 + 3 * 4" the inner call takes the "*",
// which gives 14.
std::uint32_t operation(Cursor& cursor, int above)
{
    std::uint32_t left = term(cursor);
    while (const BinaryOperator* found = accept_operator(cursor, above)) {
        const auto right = static_cast<std::int32_t>(operation(cursor, found->precedence));
        // Tested before apply, because an integer division by zero is undefined in C++. The left
        // value then stands as the result.
        if (right == 0 && (found->mark == "/" || found->mark == "%"))
            cursor.fail("division by zero");
        else
            left = static_cast<std::uint32_t>(found->apply(static_cast<std::int32_t>(left), right));
    }
    return left;
}

} // namespace

void Cursor::fail(std::string_view message)
{
    if (error.empty())
        error = message;
}

bool Cursor::at_end()
{
    rest = trimmed(rest);
    return rest.empty();
}

void Cursor::expect_end()
{
    if (!at_end())
        fail(pc_format("unexpected \"%s\"", rest));
}

// Compares just the beginning, so the mark "int" would also match "integer". accept_word compares
// a whole word.
bool Cursor::accept(std::string_view mark)
{
    if (at_end() || !rest.starts_with(mark))
        return false;
    rest.remove_prefix(mark.size());
    return true;
}

void Cursor::expect(std::string_view mark)
{
    if (!accept(mark))
        fail(pc_format("%s expected", mark));
}

std::string_view Cursor::word()
{
    rest = trimmed(rest);
    std::size_t length = 0;
    while (length < rest.size() && is_word_char(rest[length]))
        ++length;
    const std::string_view found = rest.substr(0, length);
    rest.remove_prefix(length);
    return found;
}

bool Cursor::accept_word(std::string_view wanted)
{
    // word() uses up what it reads, so a mismatch must put the text back for the next attempt.
    const std::string_view before = rest;
    if (word() == wanted)
        return true;
    rest = before;
    return false;
}

std::string Cursor::name()
{
    const std::string_view found = word();
    if (found.empty() || is_digit(found.front()))
        fail("a name expected");
    return std::string(found);
}

std::string Cursor::quoted()
{
    expect("\"");
    return text_up_to(*this, '"');
}

std::uint32_t Cursor::expression()
{
    return operation(*this, 0);
}

} // namespace kaldran::tools
