#include "hardware/decode_table.h"

namespace kaldran {
namespace {

bool indirect_is_valid(IndirectOperand operand)
{
    return operand.mode <= kIndirectBitReversed;
}

bool condition_is_valid(unsigned condition)
{
    return condition < DasmCondNames.size();
}

bool operand_is_valid(InstructionWord word, unsigned last_register)
{
    if (word.operand_mode() == OperandMode::Register)
        return word.operand_register() <= last_register;
    return word.operand_mode() != OperandMode::Indirect || indirect_is_valid(word.indirect());
}

bool memory_operand_is_valid(InstructionWord word)
{
    return word.operand_mode() == OperandMode::Direct ||
           (word.operand_mode() == OperandMode::Indirect && indirect_is_valid(word.indirect()));
}

bool two_operands_are_valid(InstructionWord word, unsigned last_source, unsigned last_destination)
{
    return operand_is_valid(word, last_source) && word.main_register() <= last_destination;
}

bool sources_are_valid(InstructionWord word, unsigned last_register)
{
    const bool low =
        word.low_source_is_indirect() ? indirect_is_valid(word.low_indirect()) : word.low_register() <= last_register;
    const bool high = word.high_source_is_indirect() ? indirect_is_valid(word.high_indirect())
                                                     : word.high_register() <= last_register;
    return low && high;
}

bool branch_is_valid(InstructionWord word)
{
    return condition_is_valid(word.condition()) && (word.is_relative() || word.operand_register() <= kRegPc);
}

// Only R0-R7 can hold a float.
unsigned last_main_register(Mnemonic mnemonic)
{
    using enum Mnemonic;
    for (const Mnemonic on_floats : {Float, Popf, Pushf, Addf3, Cmpf3, Mpyf3, Subf3})
        if (mnemonic == on_floats)
            return kRegR7;
    return kRegRc;
}

} // namespace

bool dasm_is_instruction(std::uint32_t value)
{
    const InstructionWord word{value};
    const DasmDecodeRow& row = dasm_decode(value);
    const OperandMode mode = word.operand_mode();
    const unsigned last = last_main_register(row.mnemonic);

    switch (row.format) {
    case DASM_CLASS_WORD:
        return false;
    case DASM_CLASS_INT2:
    case DASM_CLASS_LDI:
        return two_operands_are_valid(word, kRegRc, last);
    case DASM_CLASS_FLT2:
        return two_operands_are_valid(word, kRegR7, row.mnemonic == Mnemonic::Fix ? kRegRc : kRegR7);
    case DASM_CLASS_LDI_COND:
        return condition_is_valid(word.load_condition()) && two_operands_are_valid(word, kRegRc, kRegRc);
    case DASM_CLASS_LDF_COND:
        return condition_is_valid(word.load_condition()) && two_operands_are_valid(word, kRegR7, kRegR7);
    case DASM_CLASS_STACK:
        return mode == OperandMode::Direct && word.main_register() <= last;
    case DASM_CLASS_ROTATE:
        return mode == OperandMode::Immediate && word.main_register() <= last;
    case DASM_CLASS_IDLE:
        return mode == OperandMode::Register;
    case DASM_CLASS_NOP:
        return mode == OperandMode::Register || (mode == OperandMode::Indirect && indirect_is_valid(word.indirect()));
    case DASM_CLASS_STORE:
        return word.main_register() <= last && memory_operand_is_valid(word);
    case DASM_CLASS_IACK:
        return memory_operand_is_valid(word);
    case DASM_CLASS_RPTS:
        return operand_is_valid(word, kRegPc);
    case DASM_CLASS_ARITH3:
        return word.main_register() <= last && sources_are_valid(word, last);
    case DASM_CLASS_CMP3:
        return sources_are_valid(word, last);
    case DASM_CLASS_LD_ST:
    case DASM_CLASS_MPY_ADDSUB:
    case DASM_CLASS_PAR_SHIFT_ST:
    case DASM_CLASS_ST_ST:
    case DASM_CLASS_LD_LD:
    case DASM_CLASS_UNARY_ST:
    case DASM_CLASS_ARITH3_ST:
        return indirect_is_valid(word.high_indirect()) && indirect_is_valid(word.low_indirect());
    case DASM_CLASS_LONG:
        return true;
    case DASM_CLASS_BCOND:
    case DASM_CLASS_DBCOND:
        return branch_is_valid(word);
    case DASM_CLASS_TRAP:
    case DASM_CLASS_RETCOND:
        return condition_is_valid(word.condition());
    }
    return false;
}

bool dasm_names_register(std::uint32_t value, RegisterCode code)
{
    const InstructionWord word{value};
    const bool as_main = word.main_register() == code;
    const bool as_operand = word.operand_mode() == OperandMode::Register && word.operand_register() == code;
    const bool as_source = (!word.low_source_is_indirect() && word.low_register() == code) ||
                           (!word.high_source_is_indirect() && word.high_register() == code);

    switch (dasm_decode(value).format) {
    case DASM_CLASS_INT2:
    case DASM_CLASS_LDI:
    case DASM_CLASS_LDI_COND:
    case DASM_CLASS_FLT2:
        return as_main || as_operand;
    case DASM_CLASS_STACK:
    case DASM_CLASS_STORE:
    case DASM_CLASS_ROTATE:
        return as_main;
    case DASM_CLASS_RPTS:
        return as_operand;
    case DASM_CLASS_ARITH3:
        return as_main || as_source;
    case DASM_CLASS_CMP3:
        return as_source;
    case DASM_CLASS_BCOND:
    case DASM_CLASS_DBCOND:
        return !word.is_relative() && word.operand_register() == code;
    default:
        return false;
    }
}

} // namespace kaldran
