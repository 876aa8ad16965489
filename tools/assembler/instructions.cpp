// The patch assembler encodes every instruction. It takes only plain numbers as operands, so expressions are worked out
// for it first.
#include "debugger/views/assembler/expression.h"
#include "platform/format.h"
#include "platform/text.h"
#include "tools/assembler/statements.h"

namespace kaldran::tools {
namespace {

// The cursor is a copy, here and in float_follows, so looking ahead takes nothing from the
// caller's cursor.
bool register_follows(Cursor cursor)
{
    return debugger::pasm_find_register(cursor.word()).has_value();
}

// After an optional minus, the word must begin with a digit and contain a point: -1.5 is a float,
// while 15 and .5 are not.
bool float_follows(Cursor cursor)
{
    cursor.accept("-");
    const std::string_view word = cursor.word();
    return !word.empty() && is_digit(word.front()) && word.find('.') != std::string_view::npos;
}

// Leaves the stop character for the caller. Without one, find_first_of gives npos and the whole
// rest is taken.
std::string take_up_to(Cursor& cursor, std::string_view stops)
{
    const std::string_view taken = cursor.rest.substr(0, cursor.rest.find_first_of(stops));
    cursor.rest.remove_prefix(taken.size());
    return std::string(taken);
}

// The caller has taken the star already, so it is put back here. A register in the parentheses is
// copied as written; any other displacement is evaluated.
std::string fold_indirect(Cursor& cursor)
{
    std::string text = "*" + take_up_to(cursor, "(,");
    if (!cursor.accept("("))
        return text;
    if (register_follows(cursor))
        return text + "(" + take_up_to(cursor, ",");

    // A frame offset may have either sign: *+AR3(-2) is *-AR3(2).
    std::int64_t displacement = static_cast<std::int32_t>(cursor.expression());
    // The cast to 32 signed bits makes 0xFFFFFFFE count as -2. The sign to turn is text[1], behind
    // the star; a negative displacement in any other form keeps its minus.
    if (displacement < 0 && starts_with_ignoring_case(text, "*+A")) {
        text[1] = '-';
        displacement = -displacement;
    }
    return pc_format("%s(%lld%s", text, displacement, take_up_to(cursor, ","));
}

std::string fold_operand(Cursor& cursor)
{
    if (cursor.accept("*"))
        return fold_indirect(cursor);
    if (cursor.accept("@"))
        return pc_format("@%ld", cursor.expression());
    // Registers come before expressions, so a register name is never looked up as a symbol. Floats
    // are copied too, to keep them out of the integer expressions.
    if (register_follows(cursor) || float_follows(cursor))
        return take_up_to(cursor, ",");
    return pc_format("%ld", cursor.expression());
}

// Points the cursor at this half, which overwrites its rest, so the caller must hold on to the
// full line.
std::string fold_half(Cursor& cursor, std::string_view half)
{
    cursor.rest = half;
    std::string text = cursor.name() + " ";
    if (!cursor.at_end()) {
        text += fold_operand(cursor);
        while (cursor.accept(","))
            text += "," + fold_operand(cursor);
    }
    cursor.expect_end();
    return text;
}

} // namespace

void assemble_instruction(Pass& pass, Cursor& cursor)
{
    constexpr std::string_view kParallel = "||";
    const std::string_view line = cursor.rest;
    const std::size_t bars = line.find(kParallel);
    // For a line without bars the position is npos, and substr then gives the whole line.
    std::string text = fold_half(cursor, line.substr(0, bars));
    if (bars != std::string_view::npos)
        text += " || " + fold_half(cursor, line.substr(bars + kParallel.size()));

    const auto result = debugger::pasm_assemble(text, pass.here());
    const std::uint32_t* word = std::get_if<std::uint32_t>(&result);
    if (!word)
        cursor.fail(pc_format("%s: %s", trimmed(text), trimmed(std::get<debugger::PasmError>(result).text)));
    // A failed instruction still emits a zero word, so the labels behind it keep their addresses
    // and cause no further errors.
    pass.emit(word ? *word : 0, cursor);
}

} // namespace kaldran::tools
