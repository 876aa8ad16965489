/*
 * Splits one line at a time into tokens. All state sits in the single lexer object: the line, the
 * scan position, the mode, the current token and at most one pushed-back token. lex_set_line has
 * to come first; after it, lex_next_token either hands back the pushed-back token or calls
 * scan_token, which picks a scanner by the first character. The scanners move the position through
 * accept, take_while and lex_next_char, which stop at the end of the line.
 */
#include "debugger/shell/language/lexer/lexer.h"

#include "debugger/shell_calls/shell_calls.h"
#include "platform/text.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace kaldran::debugger {
namespace {

using enum TokenCode;

struct Operator {
    std::string_view source;
    TokenCode code;
    TokenClass classes;
};

// The longer of two operators that begin alike comes first.
constexpr Operator kOperators[] = {
    {"==", EQ, kRelationalClass},
    {"<=", LE, kRelationalClass},
    {">=", GE, kRelationalClass},
    {"!=", NE, kRelationalClass},
    {"<<", SHL, kShiftClass},
    {">>", SHR, kShiftClass},
    {"&&", ANDAND, kLogicalClass},
    {"||", OROR, kLogicalClass},
    {"++", PLUSPLUS, kPrefixClass},
    {"--", MINMIN, kPrefixClass},
    {"->", ARROW, 0},
    {"<", LT, kRelationalClass},
    {">", GT, kRelationalClass},
    {"+", PLUS, kAdditiveClass},
    {"-", MINUS, kAdditiveClass | kPrefixClass},
    {"*", TIMES, kMultiplicativeClass | kPrefixClass},
    {"/", DIVIDE, kMultiplicativeClass},
    {"%", PERCENT, kMultiplicativeClass},
    {"&", ANDB, kBitwiseClass | kPrefixClass},
    {"|", ORB, kBitwiseClass},
    {"^", XORB, kBitwiseClass},
    {"~", NOTB, kPrefixClass},
    {"!", EXCLAIM, kPrefixClass},
    {"=", ASG, kAssignmentClass},
    {"?", QUEST, 0},
    {":", COLON, 0},
    {".", PERIOD, 0},
    {",", COMMA, 0},
    {"[", LBRACK, 0},
    {"]", RBRACK, 0},
    {"(", LPAREN, 0},
    {")", RPAREN, 0},
    {"@", AT, 0},
};

// Only operators of these classes join with a following '='. The operator "~" must stay out: its
// code 18 plus the offset 51 would give 69, which is no token code.
constexpr TokenClass kCompoundingClasses = kAdditiveClass | kMultiplicativeClass | kBitwiseClass | kShiftClass;

constexpr std::pair<char, char> kEscapes[] = {
    {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'},
    {'t', '\t'}, {'v', '\v'}, {'"', '"'},  {'\'', '\''}, {'\\', '\\'},
};

constexpr int kOctalEscapeDigits = 3;

constexpr bool begins_name(char c)
{
    return is_letter(c) || c == '$' || c == '_';
}

// Wraps at 32 bits.
std::uint32_t number_value(std::string_view digits, std::uint32_t radix)
{
    // "1F" in radix 16 gives 1, then 1 * 16 + 15 = 31. A character that is no hex digit would
    // count as 0.
    std::uint32_t value = 0;
    for (const char digit : digits)
        value = value * radix + hex_digit_value(digit).value_or(0);
    return value;
}

struct Lexer {
    std::string line;
    std::size_t position = 0;
    LexMode mode = LexMode::Expression;
    Token token;
    std::optional<Token> pushed_back;
} lexer;

bool at_line_end()
{
    return lexer.position >= lexer.line.size();
}

char current_char()
{
    return at_line_end() ? '\0' : lexer.line[lexer.position];
}

char lex_next_char()
{
    const char taken = current_char();
    if (!at_line_end())
        ++lexer.position;
    return taken;
}

// Takes the current character when it is one of these.
bool accept(std::string_view characters)
{
    if (at_line_end() || characters.find(current_char()) == std::string_view::npos)
        return false;
    ++lexer.position;
    return true;
}

template <typename Predicate>
std::string_view take_while(Predicate wanted)
{
    const std::size_t start = lexer.position;
    while (!at_line_end() && wanted(current_char()))
        ++lexer.position;
    // The view points into lexer.line, so it must be used or copied before lex_set_line replaces
    // the line.
    return lex_source(start, lexer.position);
}

void complain(std::string_view message)
{
    // Plain text such as a file name may hold a brace that only looks like the start of a module
    // name, so nothing is reported there.
    if (lexer.mode == LexMode::Expression)
        cmd_print(ERROR_MSG, message);
}

// The position is just past the backslash.
std::uint32_t lex_escape()
{
    if (accept("x"))
        return number_value(take_while(is_hex_digit), 16);
    if (is_octal_digit(current_char())) {
        int digits = 0;
        // The counter ends the run after three digits: "\1012" is octal 101, the letter A,
        // followed by an ordinary 2.
        return number_value(take_while([&](char c) { return is_octal_digit(c) && digits++ < kOctalEscapeDigits; }), 8);
    }
    const auto* escape = std::ranges::find(kEscapes, lex_next_char(), &std::pair<char, char>::first);
    // An escape that is not in the table, or a backslash at the end of the line, gives 0 and not
    // the character itself.
    return escape == std::end(kEscapes) ? 0 : static_cast<std::uint32_t>(escape->second);
}

std::uint32_t quoted_character()
{
    const char c = lex_next_char();
    // The cast prevents sign extension. Where char is signed, the byte 0xE9 would otherwise add
    // 0xFFFFFFE9 to a character constant.
    return c == '\\' ? lex_escape() : static_cast<unsigned char>(c);
}

// The position is just past the opening quote.
std::string lex_string()
{
    std::string text;
    // The end of the line closes the string too, without a report.
    while (!at_line_end() && !accept("\""))
        text += static_cast<char>(quoted_character());
    return text;
}

std::uint32_t character_constant()
{
    std::uint32_t value = 0;
    // Characters are packed with the first one highest: 'ab' gives 0x61, then 0x6162. Beyond four
    // characters the earliest are shifted out.
    while (!at_line_end() && !accept("'"))
        value = (value << 8) + quoted_character();
    return value;
}

IntegerKind lex_int_suffix()
{
    IntegerKind kind = accept("Ll") ? kLongSuffix : 0;
    if (accept("Uu"))
        kind |= kUnsignedSuffix;
    // Reached with an L still to come when the U was written first, so "UL" and "LU" give the same
    // kind.
    if ((kind & kLongSuffix) == 0 && accept("Ll"))
        kind |= kLongSuffix;
    return kind;
}

void scan_integer(Token& token, std::string_view digits, std::uint32_t radix)
{
    token.code = ICON;
    token.integer = number_value(digits, radix);
    token.kind = lex_int_suffix();
    if (radix != 10)
        token.kind |= kOctalOrHex;
}

// The position is past the digits and points before the exponent.
void scan_float(Token& token)
{
    token.code = FCON;
    if (accept("Ee")) {
        accept("+-");
        if (take_while(is_digit).empty())
            complain("\rBad float constant");
    }
    // The text is taken before the suffix is accepted, so "1.5e3f" leaves "1.5E3".
    token.text = lex_upper(lex_source(token.start, lexer.position));
    accept("FfLl");
}

void scan_number(Token& token)
{
    if (accept("0") && accept("Xx"))
        return scan_integer(token, take_while(is_hex_digit), 16);

    // A leading 0 may have been consumed without an x after it. Going back lets "017" and "0.5" be
    // read whole.
    lexer.position = token.start;
    const std::string_view digits = take_while([](char c) { return is_digit(c) || c == '.'; });
    // This comes before the choice of a radix, so the leading 0 of "010.5" does not make it octal.
    if (digits.find('.') != std::string_view::npos || to_upper(current_char()) == 'E')
        return scan_float(token);
    // A lone "0" stays decimal, without kOctalOrHex; "017" is read in radix 8 and gives 15.
    scan_integer(token, digits, digits.size() > 1 && digits.front() == '0' ? 8 : 10);
}

void scan_module_name(Token& token)
{
    // Without a closing brace this takes the whole rest of the line, so the Unknown token is
    // followed by EOL.
    token.text = take_while([](char c) { return c != '}'; });
    token.code = accept("}") ? MODULE : Unknown;
    if (token.code == Unknown)
        complain("\rPoorly formed module name");
}

TokenCode scan_operator()
{
    const std::string_view rest = lex_source(lexer.position, lexer.line.size());
    for (const Operator& candidate : kOperators) {
        if (!rest.starts_with(candidate.source))
            continue;
        lexer.position += candidate.source.size();
        // For "<<=" the table gives SHL, code 20; the '=' is then taken as well, and 20 + 51 = 71
        // is SHL_ASG.
        if ((candidate.classes & kCompoundingClasses) != 0 && accept("="))
            return static_cast<TokenCode>(static_cast<int>(candidate.code) + kCompoundAssignmentOffset);
        return candidate.code;
    }
    // Consuming the character keeps the scan moving; otherwise the same Unknown token would come
    // back without end.
    lex_next_char();
    return Unknown;
}

Token scan_token()
{
    take_while(is_blank);
    Token token;
    token.start = lexer.position;
    // Nothing is consumed here. That is why EOL repeats, and why scanning token by token does not
    // cross a ';'.
    if (at_line_end() || current_char() == ';') {
        token.code = EOL;
    } else if (begins_name(current_char())) {
        token.code = NAME;
        token.text = take_while([](char c) { return begins_name(c) || is_digit(c); });
    } else if (is_digit(current_char())) {
        scan_number(token);
    } else if (accept("\"")) {
        token.code = STRING;
        token.text = lex_string();
    } else if (accept("'")) {
        token.code = ICON;
        token.integer = character_constant();
    } else if (accept("{")) {
        scan_module_name(token);
    } else {
        token.code = scan_operator();
    }
    token.end = lexer.position;
    return token;
}

// In a file name an apostrophe or a brace may stand alone, and is then a character like any other.
void skip_past_if_present(char closing)
{
    if (const std::size_t found = lexer.line.find(closing, lexer.position); found != std::string::npos)
        lexer.position = found + 1;
}

} // namespace

TokenClass token_class(TokenCode code)
{
    // The compound assignments are not in kOperators, so the range of their codes answers for
    // them.
    if (code >= ASG && code <= SHR_ASG)
        return kAssignmentClass;
    const auto* found = std::ranges::find(kOperators, code, &Operator::code);
    return found == std::end(kOperators) ? 0 : found->classes;
}

void lex_set_line(std::string_view text, LexMode mode)
{
    lexer.line = text.substr(0, kMaxLexerLine);
    lexer.position = 0;
    lexer.pushed_back.reset();
    lex_next_token(mode);
}

const Token& lex_token()
{
    return lexer.token;
}

const Token& lex_next_token(LexMode mode)
{
    lexer.mode = mode;
    // A pushed-back token is not scanned again, so it keeps the form that it got in its first
    // mode, whatever the mode is now.
    lexer.token = lexer.pushed_back ? std::move(*lexer.pushed_back) : scan_token();
    // An optional whose value has been moved from still counts as filled, so without this reset
    // the emptied token would be handed out next.
    lexer.pushed_back.reset();
    return lexer.token;
}

void lex_push_back(const Token& previous)
{
    // There is room for one token only. The caller has to pass a copy of its own, because a
    // reference from lex_token shows the current token and not the previous one.
    lexer.pushed_back = lexer.token;
    lexer.token = previous;
}

std::string_view lex_source(std::size_t start, std::size_t end)
{
    return std::string_view(lexer.line).substr(start, end - start);
}

void lex_skip_text()
{
    // Goes back to the first character of the current token, since scanning it may already have
    // passed a quote or a comma that matters here.
    lexer.position = lexer.token.start;
    lexer.pushed_back.reset();
    while (!at_line_end() && current_char() != ',' && current_char() != ';') {
        const char c = lex_next_char();
        if (c == '"')
            lex_string();
        else if (c == '\'')
            skip_past_if_present('\'');
        else if (c == '{')
            skip_past_if_present('}');
    }
    lex_next_token();
}

std::string lex_upper(std::string_view text)
{
    return to_upper(text);
}

std::string lex_lower(std::string_view text)
{
    return to_lower(text);
}

} // namespace kaldran::debugger
