// The one-line assembler of the PATCH command: a line of text becomes one instruction word.
#pragma once

#include "hardware/address.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>

namespace kaldran::debugger {

// Gives the address of the function of that name, else of the variable of that name in the current scope. It may be
// empty: then only registers have names.
using PasmLookup = std::function<std::optional<WordAddress>(std::string_view name)>;

// The first thing wrong with a line. Warnings stop a line as errors do.
struct PasmError {
    std::string_view text;
    std::size_t column; // from 0
};

// The word that a line makes, or why it makes none.
using PasmResult = std::variant<std::uint32_t, PasmError>;

PasmResult pasm_assemble(std::string_view line, WordAddress address, const PasmLookup& lookup = {});

// The same for the PATCH command. An error goes to `print_error` in three pieces, each beginning with "\r": the line, a
// caret under the place, and the message. A lack of memory goes there too, and ends only the line.
std::optional<std::uint32_t> pasm_patch(std::string_view line, WordAddress address, const PasmLookup& lookup,
                                        const std::function<void(std::string_view)>& print_error);

} // namespace kaldran::debugger
