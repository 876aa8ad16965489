// The lexer of command lines and C expressions. It serves one line at a time: the interpreter takes the keyword and
// the plain-text arguments from it, the expression parser everything else.
#pragma once

#include "debugger/shell/language/lexer/token.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kaldran::debugger {

// Longer lines are cut.
constexpr std::size_t kMaxLexerLine = 132;

// How an integer constant was written.
using IntegerKind = std::uint8_t;
constexpr IntegerKind kLongSuffix = 0x01;
constexpr IntegerKind kUnsignedSuffix = 0x02;
constexpr IntegerKind kOctalOrHex = 0x04;

struct Token {
    TokenCode code = TokenCode::EOL;
    std::size_t start = 0;     // where it begins in the line
    std::size_t end = 0;       // just past it
    std::string text;          // NAME and MODULE: the name. STRING: the decoded text. FCON: the number, less its suffix
    std::uint32_t integer = 0; // ICON
    IntegerKind kind = 0;      // ICON
};

// What a token is scanned for. A malformed constant or module name is reported only in an expression.
enum class LexMode { Expression, PlainText };

// Replaces the line and scans its first token.
void lex_set_line(std::string_view text, LexMode mode = LexMode::Expression);

// The current token. The reference stays valid, and shows each new token in turn.
const Token& lex_token();

// Scans the next token and makes it current. EOL repeats for ever.
const Token& lex_next_token(LexMode mode = LexMode::Expression);

// Makes a copy of the previous token current again; the current one comes back with the next lex_next_token.
void lex_push_back(const Token& previous);

// The source of the line between two token positions.
std::string_view lex_source(std::size_t start, std::size_t end);

// Passes over plain text from the current token on, up to a comma or the end, which becomes the current token. Commas
// and semicolons inside double quotes, or inside a closed pair of single quotes or braces, belong to the text.
void lex_skip_text();

[[nodiscard]] std::string lex_upper(std::string_view text);
[[nodiscard]] std::string lex_lower(std::string_view text);

} // namespace kaldran::debugger
