#include "debugger/views/assembler/operands.h"

#include "debugger/program/expr/float/dsp_float.h"
#include "hardware/instruction_word.h"
#include "platform/text.h"

#include <span>
#include <utility>

namespace kaldran::debugger {
namespace {

constexpr unsigned kLongAddressBits = 24;
constexpr std::uint32_t kLargestDisplacement = 255;

PasmOperand pasm_operand_wrong(const PasmStatement& statement, PasmOperandSpec spec)
{
    const PasmOperandSpec forms = spec & ~(kPasmOptional | kPasmAuxiliaryOnly | kPasmShortIndirect);
    if (forms == kPasmRegister)
        statement.error(PasmMessage::RegisterRequired);
    else if (forms == kPasmIndirect)
        statement.error(PasmMessage::IndirectRequired);
    else if (forms == (kPasmRegister | kPasmIndirect))
        statement.error(PasmMessage::RegisterOrIndirectRequired);
    else if (forms & (kPasmRelative | kPasmLong | kPasmDirect))
        statement.error(PasmMessage::AddressRequired);
    else
        statement.error(PasmMessage::IncompatibleModes);
    return {PASM_MODE_REG};
}

// Addresses and displacements are integers in a float instruction too.
PasmValue eval_integer(PasmStatement& statement)
{
    const bool float_mode = std::exchange(statement.float_mode, false);
    const PasmValue value = pasm_eval_operand(statement);
    statement.float_mode = float_mode;
    return value;
}

std::uint32_t long_field(const PasmStatement& statement, const PasmValue& value)
{
    if (pasm_value_width(value) > kLongAddressBits)
        statement.error(PasmMessage::OutOfBounds);
    return value.value & kAddressMask;
}

unsigned pasm_operand_areg(PasmStatement& statement, PasmOperandSpec spec)
{
    if (statement.scanner.token != PasmToken::Identifier) {
        pasm_operand_wrong(statement, spec);
        return 0;
    }
    const auto entry = pasm_find_register(statement.scanner.text);
    const bool is_auxiliary = entry && entry->kind == PasmRegisterClass::Auxiliary;
    if (!is_auxiliary)
        statement.error(PasmMessage::AuxiliaryRegisterRequired);
    pasm_next_token(statement.scanner);
    return is_auxiliary ? entry->number - kRegAr0 : 0;
}

struct Modifier {
    PasmToken token;
    IndirectMode mode;
};

constexpr Modifier kPreModifiers[] = {
    {PasmToken::Plus, kIndirectAdd},
    {PasmToken::Minus, kIndirectSubtract},
    {PasmToken::Increment, kIndirectPreIncrement},
    {PasmToken::Decrement, kIndirectPreDecrement},
};

constexpr Modifier kPostModifiers[] = {
    {PasmToken::Increment, kIndirectPostIncrement},
    {PasmToken::Decrement, kIndirectPostDecrement},
};

IndirectMode read_modifier(PasmScanner& scanner, std::span<const Modifier> modifiers)
{
    for (const Modifier& modifier : modifiers)
        if (pasm_accept(scanner, modifier.token))
            return modifier.mode;
    return kIndirectPlain;
}

// What stands between the parentheses: an index register or a number.
void read_displacement(PasmStatement& statement, PasmOperandSpec spec, IndirectOperand& operand)
{
    const PasmValue value = eval_integer(statement);
    operand.displacement = 0;
    if (value.is_symbol)
        statement.error(PasmMessage::AbsoluteRequired);
    else if (value.register_class && value.value != kRegIr0 && value.value != kRegIr1)
        statement.error(PasmMessage::IndexRegisterRequired);
    else if (value.register_class)
        operand.mode += value.value == kRegIr0 ? kIndirectByIr0 : kIndirectByIr1;
    else if (value.value > kLargestDisplacement)
        statement.error(PasmMessage::DisplacementOutOfBounds);
    else if (spec & kPasmShortIndirect && value.value > 1)
        statement.error(PasmMessage::DisplacementNotZeroOrOne);
    else if (spec & kPasmShortIndirect && value.value == 0)
        operand.mode = kIndirectPlain;
    else
        operand.displacement = value.value;

    if (!pasm_accept(statement.scanner, PasmToken::Close))
        statement.error(PasmMessage::CloseMissing);
}

// "%" for circular addressing, "B" for bit-reversed.
void read_suffix(PasmStatement& statement, IndirectOperand& operand)
{
    PasmScanner& scanner = statement.scanner;
    if (scanner.token == PasmToken::Percent) {
        const unsigned modification = operand.mode % kIndirectByIr0;
        if (modification == kIndirectPostIncrement || modification == kIndirectPostDecrement)
            operand.mode += kIndirectPostIncrementCircular - kIndirectPostIncrement;
        else if (operand.mode != kIndirectPlain)
            statement.error(PasmMessage::InvalidCircular);
        pasm_next_token(scanner);
    }
    if (scanner.token == PasmToken::Identifier && to_upper(scanner.text.front()) == 'B') {
        if (operand.mode != kIndirectByIr0 + kIndirectPostIncrement)
            statement.error(PasmMessage::InvalidBitReversal);
        operand.mode = kIndirectBitReversed;
        pasm_next_token(scanner);
    }
}

PasmOperand pasm_operand_indirect(PasmStatement& statement, PasmOperandSpec spec)
{
    IndirectOperand operand{};
    operand.mode = read_modifier(statement.scanner, kPreModifiers);
    operand.auxiliary = pasm_operand_areg(statement, spec);
    if (operand.mode == kIndirectPlain)
        operand.mode = read_modifier(statement.scanner, kPostModifiers);
    if (operand.mode != kIndirectPlain) {
        operand.displacement = 1;
        if (pasm_accept(statement.scanner, PasmToken::Open))
            read_displacement(statement, spec, operand);
    }
    read_suffix(statement, operand);

    if (!(spec & kPasmIndirect))
        return pasm_operand_wrong(statement, spec);
    const std::uint32_t field = pasm_short_indirect(operand.mode, operand.auxiliary);
    return {PASM_MODE_INDIRECT, spec & kPasmShortIndirect ? field : field << 8 | operand.displacement};
}

PasmOperand pasm_operand_direct(PasmStatement& statement, PasmOperandSpec spec)
{
    const PasmValue value = eval_integer(statement);
    if (value.register_class)
        statement.error(PasmMessage::RegisterAsImmediate);
    if (value.negative)
        statement.error(PasmMessage::PositiveRequired);

    if (spec & kPasmDirect)
        return {PASM_MODE_DIRECT, static_cast<std::uint16_t>(value.value)};
    if (spec & kPasmLong)
        return {PASM_MODE_DIRECT, long_field(statement, value)};
    return pasm_operand_wrong(statement, spec);
}

PasmOperand register_operand(const PasmStatement& statement, PasmOperandSpec spec, PasmRegister entry)
{
    if (entry.kind == PasmRegisterClass::Expansion && !(spec & kPasmExpansionAllowed))
        statement.error(PasmMessage::ExpansionRegisterRequired);
    if (statement.float_mode && entry.kind != PasmRegisterClass::Extended)
        statement.error(statement.second_half ? PasmMessage::ExtendedRegisterRequired
                                              : PasmMessage::InvalidOperandCombination);
    if (spec & kPasmAuxiliaryOnly && entry.kind != PasmRegisterClass::Auxiliary)
        statement.error(PasmMessage::AuxiliaryRegisterRequired);
    if (spec & kPasmAddressRegisterOnly && (entry.number < kRegAr0 || entry.number > kRegSp))
        statement.error(PasmMessage::AddressRegisterRequired);
    if (entry.kind == PasmRegisterClass::InterruptControl)
        statement.error(PasmMessage::InvalidOperandCombination);
    return spec & kPasmRegister ? PasmOperand{PASM_MODE_REG, entry.number} : pasm_operand_wrong(statement, spec);
}

PasmOperand immediate_operand(const PasmStatement& statement, PasmOperandSpec spec, const PasmValue& value)
{
    if (value.is_float)
        return {PASM_MODE_IMMEDIATE, dspf_to_short(DspFloat{value.value})};
    if (statement.float_mode)
        statement.error(PasmMessage::InvalidFloat);
    if (spec & kPasmLong)
        return {PASM_MODE_IMMEDIATE, long_field(statement, value)};

    const auto integer = static_cast<std::int32_t>(value.value);
    if (value.is_symbol)
        statement.error(PasmMessage::ImmediateNotAbsolute);
    if (integer < INT16_MIN || integer > UINT16_MAX)
        statement.error(PasmMessage::OutOfBounds);
    return {PASM_MODE_IMMEDIATE, static_cast<std::uint16_t>(integer), integer};
}

// A negative value less an address can fall below what 32 bits hold.
void pasm_check_fit(const PasmStatement& statement, std::int64_t difference)
{
    if (difference < INT32_MIN)
        statement.error(PasmMessage::ValueTruncated);
}

std::int64_t pasm_relative(const PasmStatement& statement, const PasmValue& target, WordAddress base)
{
    if (!target.negative)
        return std::int64_t{target.value} - base.value;
    const std::int64_t difference = -std::int64_t{0U - target.value} - base.value;
    pasm_check_fit(statement, difference);
    return difference;
}

PasmOperand pasm_branch_disp(const PasmStatement& statement, const PasmValue& target)
{
    const WordAddress base = statement.address + (statement.opcode.flags & kPasmDelayed ? kDelaySlots : 1);
    const std::int64_t displacement = pasm_relative(statement, target, base);
    if (!std::in_range<std::int16_t>(displacement))
        statement.error(PasmMessage::InvalidBranchDisplacement);
    return {PASM_MODE_RELATIVE, static_cast<std::uint16_t>(displacement)};
}

PasmOperand pasm_operand_value(PasmStatement& statement, PasmOperandSpec spec)
{
    const PasmValue value = pasm_eval_operand(statement);
    if (value.register_class)
        return register_operand(statement, spec, {value.value, *value.register_class});
    if (spec & kPasmImmediate)
        return immediate_operand(statement, spec, value);
    if (spec & kPasmRelative)
        return pasm_branch_disp(statement, value);
    return pasm_operand_wrong(statement, spec);
}

// False when the statement has no more operands.
bool begin_operand(PasmStatement& statement, PasmOperandSpec spec)
{
    if (statement.scanner.at_statement_end()) {
        if (!(spec & kPasmOptional))
            statement.error(PasmMessage::OperandMissing);
        return false;
    }
    if (statement.operands_read > 0 && !pasm_accept(statement.scanner, PasmToken::Comma))
        statement.error(PasmMessage::CommaMissing);
    ++statement.operands_read;
    return true;
}

} // namespace

PasmOperand pasm_operand(PasmStatement& statement, PasmOperandSpec spec)
{
    if (!begin_operand(statement, spec))
        return {};
    if (pasm_accept(statement.scanner, PasmToken::Star))
        return pasm_operand_indirect(statement, spec);
    if (pasm_accept(statement.scanner, PasmToken::At))
        return pasm_operand_direct(statement, spec);
    return pasm_operand_value(statement, spec);
}

std::uint32_t pasm_operand_address(PasmStatement& statement)
{
    if (!begin_operand(statement, kPasmLong))
        return 0;
    pasm_accept(statement.scanner, PasmToken::At);
    return pasm_operand_direct(statement, kPasmLong).field;
}

} // namespace kaldran::debugger
