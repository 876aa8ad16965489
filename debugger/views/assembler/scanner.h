// Cuts a line of assembly text into tokens, and remembers the first thing that is wrong with it.
#pragma once

#include "debugger/views/assembler/messages.h"
#include "debugger/views/assembler/patch_assembler.h"

namespace kaldran::debugger {

enum class PasmToken : std::uint8_t {
    Identifier,
    Number,
    Float,
    High, // HI
    Low,  // LO
    Plus,
    Minus,
    Star,
    Percent,
    Increment,
    Decrement,
    At,
    Open,
    Close,
    Comma,
    Parallel, // ||
    End,
    Other,
};

struct PasmScanner {
    std::string_view line;
    std::size_t position = 0; // of the character after the token

    PasmToken token = PasmToken::End;
    std::size_t token_start = 0;
    std::string_view text; // of an identifier or a float
    std::uint32_t number = 0;

    std::optional<PasmError> error;

    bool at_statement_end() const { return token == PasmToken::End || token == PasmToken::Parallel; }
};

// The character after the token; a blank beyond the end of the line.
char pasm_next_char(const PasmScanner& scanner);

void pasm_next_token(PasmScanner& scanner);

// Moves on when the current token is the one given.
bool pasm_accept(PasmScanner& scanner, PasmToken token);

// Records the message at the current token, unless the line has one already. The caller may go on with any value: a
// line with an error makes no word.
void pasm_error(PasmScanner& scanner, PasmMessage message);

} // namespace kaldran::debugger
