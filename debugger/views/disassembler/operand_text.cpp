/*
 * Turns the operand fields of an instruction into text, with names where the program knows them
 * and numbers where it does not. dasm_put_operand chooses the form by the operand mode, while the
 * three-operand and parallel helpers build theirs from the same register and indirect functions.
 * dasm_addr_text names code addresses for both the label column and the branch targets; its flag
 * decides whether an address without a name yields a number or nothing. The functions keep no
 * state.
 */
#include "debugger/views/disassembler/operand_text.h"

#include "debugger/program/expr/float/dsp_float.h"

#include <algorithm>
#include <charconv>

namespace kaldran::debugger {
namespace {

// The text of each mode is its head, "AR" and the register's number, then the rest; a mode with a displacement in its
// eight bits shows the number between `rest` and `after`.
struct IndirectText {
    // With the head "*+", the rest "(" and the end ")", register 2 and displacement 5 give
    // *+AR2(5).
    std::string_view head;
    std::string_view rest;
    std::string_view after; // empty where the mode has no displacement
};

// clang-format off
constexpr std::array<IndirectText, kIndirectBitReversed + 1> DasmIndirectModes = {{
    {"*+", "(", ")"},      {"*-", "(", ")"},      {"*++", "(", ")"},      {"*--", "(", ")"},
    {"*", "++(", ")"},     {"*", "--(", ")"},     {"*", "++(", ")%"},     {"*", "--(", ")%"},
    {"*+", "(IR0)", ""},   {"*-", "(IR0)", ""},   {"*++", "(IR0)", ""},   {"*--", "(IR0)", ""},
    {"*", "++(IR0)", ""},  {"*", "--(IR0)", ""},  {"*", "++(IR0)%", ""},  {"*", "--(IR0)%", ""},
    {"*+", "(IR1)", ""},   {"*-", "(IR1)", ""},   {"*++", "(IR1)", ""},   {"*--", "(IR1)", ""},
    {"*", "++(IR1)", ""},  {"*", "--(IR1)", ""},  {"*", "++(IR1)%", ""},  {"*", "--(IR1)%", ""},
    {"*", "", ""},         {"*", "++(IR0)B", ""},
}};
// clang-format on

std::string indirect_text(unsigned mode, unsigned auxiliary, unsigned displacement)
{
    // The mode is the index, so the table must keep the order of the mode numbers.
    const IndirectText& text = DasmIndirectModes[mode];
    std::string shown(text.head);
    shown.append("AR").append(std::to_string(auxiliary)).append(text.rest);
    // A mode without a displacement ignores the number passed in.
    if (!text.after.empty())
        shown.append(std::to_string(displacement)).append(text.after);
    return shown;
}

std::string dasm_disp_text(const DasmInstruction& insn, IndirectOperand operand)
{
    const int magnitude = static_cast<int>(operand.displacement);
    const int offset = operand.mode == kIndirectSubtract ? -magnitude : magnitude;
    // AR3 serves as the frame pointer, so a displacement from it may name a local: subtracting 2
    // asks for the local at offset -2. Where there is none, the register form is shown.
    if (kRegAr0 + operand.auxiliary == kRegAr3)
        if (const auto local = insn.program.local_at_offset(insn.address, offset))
            return "@" + *local;
    // The sign comes from the offset and not from the mode, so a subtracted zero is shown as an
    // added one: *+AR2(0).
    return indirect_text(offset < 0 ? kIndirectSubtract : kIndirectAdd, operand.auxiliary, operand.displacement);
}

// A distance as a signed long.
std::string signed_text(std::uint32_t distance)
{
    // An unsigned difference wraps below zero; the cast brings the sign back, so FFFFFFFE hex
    // shows as -2.
    return std::to_string(static_cast<std::int32_t>(distance));
}

std::string direct_text(const DasmInstruction& insn)
{
    // DP gives the upper part and the word the lower sixteen bits: page 80 and 1234 make 801234,
    // all in hex.
    const WordAddress address(insn.program.data_page() << 16 | insn.word.low_half());
    const auto variable = insn.program.data_at(address);
    if (!variable)
        return "@" + dasm_hex_number(address.value);
    if (variable->start == address)
        return "@" + variable->name;
    return "@" + variable->name + "+" + signed_text(address - variable->start);
}

} // namespace

std::string dasm_hex_number(std::uint32_t value, int digits)
{
    // Eight characters hold any 32-bit value in hexadecimal, so to_chars cannot run out of room.
    std::array<char, 8> buffer{};
    const char* const end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, 16).ptr;
    const auto length = static_cast<std::size_t>(end - buffer.data());
    // One zero always leads, so that a number beginning with a letter is not read as a name.
    // `digits` is a minimum and does not count that zero: 25 hex with four digits gives 00025H.
    std::string text(1, '0');
    text.append(std::max(static_cast<std::size_t>(digits), length) - length, '0');
    return text.append(buffer.data(), length).append(1, 'H');
}

std::string_view dasm_put_reg(unsigned code)
{
    return DasmRegNames[code];
}

std::string dasm_put_indirect(const DasmInstruction& insn, IndirectOperand operand)
{
    // Only these two modes can stand for a local; the others go straight to the table.
    if (operand.mode == kIndirectAdd || operand.mode == kIndirectSubtract)
        return dasm_disp_text(insn, operand);
    return indirect_text(operand.mode, operand.auxiliary, operand.displacement);
}

std::string dasm_put_operand(const DasmInstruction& insn)
{
    switch (insn.word.operand_mode()) {
    case OperandMode::Register:
        return std::string(dasm_put_reg(insn.word.operand_register()));
    case OperandMode::Direct:
        return direct_text(insn);
    case OperandMode::Indirect:
        return dasm_put_indirect(insn, insn.word.indirect());
    case OperandMode::Immediate:
        break;
    }
    // Immediate operands leave the switch to end here.
    return std::to_string(insn.word.immediate());
}

std::string dasm_put_float_operand(const DasmInstruction& insn)
{
    // The sixteen bits are a short float here. dasm_put_operand would print them as an integer, so
    // this mode has to be caught first.
    if (insn.word.operand_mode() == OperandMode::Immediate)
        return dspf_format("%1.2f", dspf_from_short(insn.word.low_half()));
    return dasm_put_operand(insn);
}

std::string dasm_put_3op(const DasmInstruction& insn)
{
    const InstructionWord word = insn.word;
    // Each source is a register or an indirect operand independently of the other, and the low one
    // is written first.
    std::string low = word.low_source_is_indirect() ? dasm_put_indirect(insn, word.low_indirect())
                                                    : std::string(dasm_put_reg(word.low_register()));
    const std::string high = word.high_source_is_indirect() ? dasm_put_indirect(insn, word.high_indirect())
                                                            : std::string(dasm_put_reg(word.high_register()));
    return low.append(1, ',').append(high);
}

std::string dasm_put_target(const DasmInstruction& insn, bool delayed)
{
    if (insn.word.is_relative())
        return dasm_put_address(insn.word.relative_target(insn.address, delayed), insn.program);
    // A target held in a register is shown by the register's name.
    return std::string(dasm_put_reg(insn.word.operand_register()));
}

std::string dasm_put_address(WordAddress address, const DasmProgram& program)
{
    // When the number is asked for, dasm_addr_text has an answer for every address, so the empty
    // text is never used.
    return dasm_addr_text(address, true, program).value_or("");
}

DasmParallelOperands dasm_par_operands(const DasmInstruction& insn)
{
    // All five are filled in for every parallel format; a handler leaves out those it has no use
    // for.
    return {
        .a = dasm_put_reg(insn.word.parallel_register_a()),
        .b = dasm_put_reg(insn.word.parallel_register_b()),
        .c = dasm_put_reg(insn.word.parallel_register_c()),
        .high = dasm_put_indirect(insn, insn.word.high_indirect()),
        .low = dasm_put_indirect(insn, insn.word.low_indirect()),
    };
}

std::optional<std::string> dasm_addr_text(WordAddress address, bool with_number, const DasmProgram& program)
{
    const auto function = program.function_at(address);
    // Comes before the label lookup, so at its first address a function shows its own name even if
    // a label is there too.
    if (function && function->start == address)
        return function->name;
    if (auto label = program.label_at(address))
        return function ? function->name + "." + *label : std::move(*label);
    if (!with_number)
        return std::nullopt;

    // Five words into a function main that starts at 809800 hex, this gives "main+5 (0809805H)";
    // outside any function the number stands alone.
    const std::string number = dasm_hex_number(address.value & kAddressMask, 6);
    return function ? function->name + "+" + signed_text(address - function->start) + " (" + number + ")" : number;
}

} // namespace kaldran::debugger
