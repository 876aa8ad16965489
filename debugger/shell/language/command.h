// The rows of a command list, and how a handler reads its arguments:
//
//     void cmd_fill(CommandDef& command)
//     {
//         const WordAddress start = command.args[0].address();
//         const std::uint32_t data = command.args[2].number_or(0);
//
// A handler runs only when all its arguments have been accepted. It reports its own failures.
#pragma once

#include "debugger/program/expr/expr.h"
#include "debugger/shell/settings/build.h"
#include "debugger/shell_calls/shell_calls.h"
#include "hardware/address.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kaldran::debugger {

using ArgKind = std::uint16_t;
constexpr ArgKind ARG_EXPR = 0x0001;         // a C expression
constexpr ArgKind ARG_REGISTER = 0x0002;     // which must be a register
constexpr ArgKind ARG_LVALUE = 0x0004;       // which must be an lvalue, and gives its address
constexpr ArgKind ARG_FUNCTION = 0x0008;     // which must be a function; with ARG_ADDRESS it may be one
constexpr ArgKind ARG_INTEGER = 0x0010;      // converted to long unless it is integral
constexpr ArgKind ARG_ADDRESS = 0x0020;      // an address at which a word can be read
constexpr ArgKind ARG_STRING = 0x0040;       // plain text up to a comma, without its double quotes
constexpr ArgKind ARG_OPTIONAL = 0x0080;     // may be left out
constexpr ArgKind ARG_PARSE_ONLY = 0x0100;   // not evaluated
constexpr ArgKind ARG_REST_OF_LINE = 0x0200; // plain text, commas included
constexpr ArgKind ARG_DESCRIBABLE = 0x0400;  // may name a type or a source file, and is then not evaluated

struct ArgDesc {
    std::string_view label; // its prompt in the argument dialog
    ArgKind kind = 0;

    // Sees every accepted argument that was given, and may leave a result in `choice`. It prints why it refuses.
    bool (*validator)(ArgDesc& argument) = nullptr;

    bool given = false;
    std::string text = {}; // as typed, empty when left out; the dialog offers it again the next time
    ExprTree tree = {};    // until the handler returns
    EvalValue value = {};
    std::uint32_t choice = 0;

    bool has(ArgKind any) const { return (kind & any) != 0; }

    // The value of an integer or address expression.
    std::uint32_t number() const { return value.value; }
    std::uint32_t number_or(std::uint32_t fallback) const { return given ? number() : fallback; }
    WordAddress address() const { return WordAddress(number()); }

    // The first character of a text; 0 when there is none.
    char letter() const { return text.empty() ? '\0' : text.front(); }
};

// The display modes in which a command can show its result; 0 is any.
using ViewSet = DisplayMode;

struct CommandDef {
    std::string_view keyword; // in upper case
    std::string_view help;    // also the title of its argument dialog
    CommandHandler handler = nullptr;
    std::vector<ArgDesc> args = {};
    ViewSet views = 0;
    int uses = 0; // the CommandInProgress objects that name it
};

// The commands belong to whoever made the list, and outlive it.
using CommandList = std::vector<CommandDef*>;

// A piece of the line that a listing draws under its heading.
constexpr std::string_view kTableRule = "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4";

} // namespace kaldran::debugger
