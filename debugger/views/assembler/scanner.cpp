#include "debugger/views/assembler/scanner.h"

#include "platform/text.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

constexpr std::size_t kLongestIdentifier = 32;

struct Punctuation {
    std::string_view text;
    PasmToken token;
};

// The longer ones first. An operand has no operators between two terms, so those are only told apart from their halves.
constexpr Punctuation kPunctuation[] = {
    {"||", PasmToken::Parallel}, {"++", PasmToken::Increment}, {"--", PasmToken::Decrement}, {"==", PasmToken::Other},
    {"<=", PasmToken::Other},    {">=", PasmToken::Other},     {"!=", PasmToken::Other},     {"<>", PasmToken::Other},
    {"<<", PasmToken::Other},    {">>", PasmToken::Other},     {"+", PasmToken::Plus},       {"-", PasmToken::Minus},
    {"*", PasmToken::Star},      {"%", PasmToken::Percent},    {"@", PasmToken::At},         {"(", PasmToken::Open},
    {")", PasmToken::Close},     {",", PasmToken::Comma},
};

bool is_identifier_char(char c)
{
    return is_letter(c) || is_digit(c) || c == '$' || c == '.' || c == '_';
}

std::string_view take_while(PasmScanner& scanner, bool (*belongs)(char))
{
    const std::size_t start = scanner.position;
    while (scanner.position < scanner.line.size() && belongs(scanner.line[scanner.position]))
        ++scanner.position;
    return scanner.line.substr(start, scanner.position - start);
}

// Takes one character, in either case, when it is among `choices`.
bool take_one_of(PasmScanner& scanner, std::string_view choices)
{
    const bool found = choices.find(to_upper(pasm_next_char(scanner))) != std::string_view::npos;
    scanner.position += found ? 1 : 0;
    return found;
}

void scan_identifier(PasmScanner& scanner)
{
    const std::string_view name = take_while(scanner, is_identifier_char);
    scanner.text = name.substr(0, kLongestIdentifier);
    scanner.token = equal_ignoring_case(name, "HI")   ? PasmToken::High
                    : equal_ignoring_case(name, "LO") ? PasmToken::Low
                                                      : PasmToken::Identifier;
    if (name.size() > kLongestIdentifier)
        pasm_error(scanner, PasmMessage::SymbolTruncated);
}

void scan_float(PasmScanner& scanner, std::string_view whole_digits)
{
    scanner.token = PasmToken::Float;
    if (!std::ranges::all_of(whole_digits, is_digit))
        pasm_error(scanner, PasmMessage::InvalidFloat);
    take_one_of(scanner, ".");
    take_while(scanner, is_digit);
    if (take_one_of(scanner, "E")) {
        take_one_of(scanner, "+-");
        take_while(scanner, is_digit);
    }
    scanner.text = scanner.line.substr(scanner.token_start, scanner.position - scanner.token_start);
    if (!is_blank(pasm_next_char(scanner)) && pasm_next_char(scanner) != ',')
        pasm_error(scanner, PasmMessage::SyntaxError);
}

void convert_digits(PasmScanner& scanner, std::string_view digits, unsigned base, PasmMessage bad_digit)
{
    scanner.number = 0;
    for (const char digit : digits) {
        const unsigned value = hex_digit_value(digit).value_or(base);
        if (value >= base)
            pasm_error(scanner, bad_digit);
        scanner.number = scanner.number * base + value;
    }
}

void scan_number(PasmScanner& scanner)
{
    scanner.token = PasmToken::Number;
    const std::string_view digits = take_while(scanner, is_hex_digit);
    if (pasm_next_char(scanner) == '.')
        scan_float(scanner, digits);
    else if (take_one_of(scanner, "H"))
        convert_digits(scanner, digits, 16, PasmMessage::SyntaxError);
    else if (take_one_of(scanner, "Q"))
        convert_digits(scanner, digits, 8, PasmMessage::InvalidOctal);
    else if (to_upper(digits.back()) == 'B')
        convert_digits(scanner, digits.substr(0, digits.size() - 1), 2, PasmMessage::InvalidBinary);
    else if (is_digit(digits.back()))
        convert_digits(scanner, digits, 10, PasmMessage::InvalidDecimal);
    else
        pasm_error(scanner, PasmMessage::SyntaxError);
}

void scan_punctuation(PasmScanner& scanner)
{
    for (const Punctuation& mark : kPunctuation) {
        if (scanner.line.substr(scanner.position).starts_with(mark.text)) {
            scanner.token = mark.token;
            scanner.position += mark.text.size();
            return;
        }
    }
    scanner.token = PasmToken::Other;
    ++scanner.position;
}

} // namespace

char pasm_next_char(const PasmScanner& scanner)
{
    return scanner.position < scanner.line.size() ? scanner.line[scanner.position] : ' ';
}

void pasm_next_token(PasmScanner& scanner)
{
    take_while(scanner, is_blank);
    scanner.token_start = scanner.position;
    if (scanner.position == scanner.line.size())
        scanner.token = PasmToken::End;
    else if (is_digit(pasm_next_char(scanner)))
        scan_number(scanner);
    else if (is_identifier_char(pasm_next_char(scanner)))
        scan_identifier(scanner);
    else
        scan_punctuation(scanner);
}

bool pasm_accept(PasmScanner& scanner, PasmToken token)
{
    if (scanner.token != token)
        return false;
    pasm_next_token(scanner);
    return true;
}

void pasm_error(PasmScanner& scanner, PasmMessage message)
{
    const bool points_at_token = scanner.token == PasmToken::Identifier || scanner.token == PasmToken::Parallel;
    if (!scanner.error)
        scanner.error = PasmError{pasm_message_text(message), points_at_token ? scanner.token_start : scanner.position};
}

} // namespace kaldran::debugger
