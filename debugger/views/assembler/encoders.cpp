#include "debugger/views/assembler/encoders.h"

#include "debugger/views/assembler/operands.h"
#include "hardware/instruction_word.h"
#include "platform/search.h"

#include <array>

namespace kaldran::debugger {
namespace {

constexpr PasmOperandSpec kMemory = kPasmDirect | kPasmIndirect;
constexpr PasmOperandSpec kAnySource = kPasmRegister | kPasmImmediate | kMemory;
constexpr PasmOperandSpec kTarget = kPasmRegister | kPasmRelative;

// An immediate is read only to be refused with a fitting message.
constexpr PasmOperandSpec kShortSource = kPasmRegister | kPasmImmediate | kPasmIndirect;

constexpr std::uint32_t kHalfSelector = 0xF;
constexpr std::uint32_t kShortFloatMantissa = 0xFFF;
constexpr std::uint32_t kLastTrap = 31;

bool is_one_of(const PasmStatement& statement, std::initializer_list<std::string_view> names)
{
    return contains(names, statement.opcode.name);
}

std::uint32_t opcode_bits(const PasmStatement& statement)
{
    const PasmOpcode& opcode = statement.opcode;
    return (opcode.flags & kPasmHalf ? opcode.code & ~kHalfSelector : opcode.code) << 16;
}

std::uint32_t operand_bits(const PasmOperand& operand)
{
    return operand.is_missing() ? 0 : std::uint32_t{operand.mode} << 16 | operand.field;
}

std::uint32_t register_bits(std::uint32_t number)
{
    return number << 16;
}

std::uint32_t two_operand_word(const PasmStatement& statement, const PasmOperand& general, const PasmOperand& main)
{
    return opcode_bits(statement) | operand_bits(general) | register_bits(main.field);
}

// A source of a three-operand instruction has 8 bits, so the only displacement it can have is the implied 1.
std::uint32_t short_source_field(const PasmStatement& statement, const PasmOperand& source)
{
    if (source.is_register())
        return source.field;
    if (!source.is_indirect()) {
        if (source.integer < INT8_MIN || source.integer > UINT8_MAX)
            statement.error(PasmMessage::OutOfBounds);
        statement.error(PasmMessage::IncompatibleModes);
        return 0;
    }

    // Later members of the family have a mode for *+ARn with a displacement up to this.
    constexpr unsigned kLaterFamilyDisplacement = 31;
    const auto [mode, auxiliary, displacement] = InstructionWord{source.field}.indirect();
    if (displacement > 1)
        statement.error(mode == kIndirectAdd && displacement <= kLaterFamilyDisplacement
                            ? PasmMessage::IncompatibleModes
                            : PasmMessage::DisplacementOutOfBounds);
    return pasm_short_indirect(mode < kIndirectByIr0 && displacement == 0 ? unsigned{kIndirectPlain} : mode, auxiliary);
}

// The T field and the two source fields.
std::uint32_t pasm_mode_combo(const PasmStatement& statement, const PasmOperand& first, const PasmOperand& second)
{
    const std::uint32_t low = short_source_field(statement, first);
    const std::uint32_t high = short_source_field(statement, second);
    return std::uint32_t{first.is_indirect()} << 22 | std::uint32_t{second.is_indirect()} << 21 | high << 8 | low;
}

std::uint32_t three_operand_word(const PasmStatement& statement, const PasmOperand& first, const PasmOperand& second,
                                 const PasmOperand& destination = {})
{
    return std::uint32_t{pasm_par_code(statement.opcode)} << 16 | pasm_mode_combo(statement, first, second) |
           register_bits(destination.field);
}

std::uint32_t pasm_enc_none(PasmStatement& statement)
{
    return opcode_bits(statement) | (statement.opcode.flags & kPasmLowOne ? 1 : 0);
}

std::uint32_t pasm_enc_br(PasmStatement& statement)
{
    return opcode_bits(statement) | pasm_operand_address(statement);
}

std::uint32_t pasm_enc_trap(PasmStatement& statement)
{
    const PasmOperand number = pasm_operand(statement, kPasmImmediate);
    if (number.field > kLastTrap)
        statement.error(PasmMessage::OutOfBounds);
    return opcode_bits(statement) | (kTrapVectors + number.field);
}

std::uint32_t pasm_enc_bcond(PasmStatement& statement)
{
    return opcode_bits(statement) | operand_bits(pasm_operand(statement, kTarget));
}

std::uint32_t pasm_enc_reg(PasmStatement& statement)
{
    // A rotation carries its count, 1 or -1, as an immediate.
    const std::uint32_t count = is_one_of(statement, {"ROL", "ROLC"})   ? 1
                                : is_one_of(statement, {"ROR", "RORC"}) ? UINT16_MAX
                                                                        : 0;
    return opcode_bits(statement) | register_bits(pasm_operand(statement, kPasmRegister).field) | count;
}

std::uint32_t pasm_enc_ldp(PasmStatement& statement)
{
    const PasmOperand page{PASM_MODE_IMMEDIATE, pasm_operand_address(statement) >> 16};
    const PasmOperand destination = pasm_operand(statement, kPasmRegister | kPasmOptional);
    return two_operand_word(statement, page,
                            destination.is_missing() ? PasmOperand{PASM_MODE_REG, kRegDp} : destination);
}

std::uint32_t pasm_enc_rpts(PasmStatement& statement)
{
    const PasmOperand count = pasm_operand(statement, kAnySource | kPasmOptional);
    return opcode_bits(statement) | (count.is_missing() ? std::uint32_t{kRegRc} : operand_bits(count));
}

std::uint32_t pasm_enc_mem(PasmStatement& statement)
{
    if (statement.opcode.name == "LDPK")
        return opcode_bits(statement) | pasm_operand(statement, kPasmImmediate).field;
    const PasmOperandSpec spec = statement.opcode.name == "NOP" ? kPasmIndirect | kPasmOptional : kMemory;
    return opcode_bits(statement) | operand_bits(pasm_operand(statement, spec));
}

std::uint32_t pasm_enc_store(PasmStatement& statement)
{
    const PasmOperand source = pasm_operand(statement, kPasmRegister);
    return two_operand_word(statement, pasm_operand(statement, kMemory), source);
}

std::uint32_t pasm_enc_load(PasmStatement& statement)
{
    PasmOperand source = pasm_operand(statement, kAnySource);
    if (statement.opcode.name == "LDM" && source.mode == PASM_MODE_IMMEDIATE)
        source.field &= kShortFloatMantissa;
    const PasmOperandSpec limit = statement.opcode.name == "LDA" ? kPasmAddressRegisterOnly : 0;
    return two_operand_word(statement, source, pasm_operand(statement, kPasmRegister | limit));
}

PasmOperandSpec unary_source(const PasmStatement& statement)
{
    if (is_one_of(statement, {"TOIEEE", "RCPF", "RSQRF"}))
        return kPasmRegister | kMemory;
    if (statement.opcode.name == "FRIEEE")
        return kMemory;
    return statement.opcode.name == "LDHI" ? kPasmImmediate : kAnySource;
}

std::uint32_t pasm_enc_unary(PasmStatement& statement)
{
    if (statement.opcode.name == "SIGI")
        return opcode_bits(statement);

    const PasmOperand source = pasm_operand(statement, unary_source(statement));
    if (is_one_of(statement, {"FIX", "TOIEEE", "FLOAT", "FRIEEE"}))
        statement.float_mode = !statement.float_mode;
    const bool in_place = source.is_register() && (!statement.float_mode || source.field <= kRegR7);
    const PasmOperand destination = pasm_operand(statement, kPasmRegister | (in_place ? kPasmOptional : 0));
    return two_operand_word(statement, source, destination.is_missing() ? source : destination);
}

std::uint32_t pasm_enc_arith2(PasmStatement& statement)
{
    const PasmOperand first = pasm_operand(statement, kAnySource);
    const PasmOperand second = pasm_operand(statement, kShortSource);
    const PasmOperand third = pasm_operand(statement, kPasmRegister | kPasmOptional);
    if (!third.is_missing())
        return three_operand_word(statement, first, second, third);
    if (!second.is_register())
        statement.error(PasmMessage::RegisterRequired);
    return two_operand_word(statement, first, second);
}

std::uint32_t pasm_enc_cmp2(PasmStatement& statement)
{
    const PasmOperand first = pasm_operand(statement, kAnySource);
    const PasmOperand second = pasm_operand(statement, kShortSource);
    return second.is_register() ? two_operand_word(statement, first, second)
                                : three_operand_word(statement, first, second);
}

std::uint32_t pasm_enc_arith3(PasmStatement& statement)
{
    const PasmOperand first = pasm_operand(statement, kShortSource);
    const PasmOperand second = pasm_operand(statement, kShortSource);
    return three_operand_word(statement, first, second, pasm_operand(statement, kPasmRegister));
}

std::uint32_t pasm_enc_cmp3(PasmStatement& statement)
{
    const PasmOperand first = pasm_operand(statement, kShortSource);
    return three_operand_word(statement, first, pasm_operand(statement, kShortSource));
}

std::uint32_t pasm_enc_dbcond(PasmStatement& statement)
{
    const PasmOperand counter = pasm_operand(statement, kPasmRegister | kPasmAuxiliaryOnly);
    return pasm_enc_bcond(statement) | (counter.field - kRegAr0) << 22;
}

std::uint32_t pasm_enc_rptb(PasmStatement& statement)
{
    return opcode_bits(statement) | pasm_operand(statement, kPasmImmediate | kPasmLong).field;
}

std::uint32_t pasm_enc_ldep(PasmStatement& statement)
{
    const bool from_expansion = statement.opcode.name == "LDEP";
    const PasmOperand source = pasm_operand(statement, kPasmRegister | (from_expansion ? kPasmExpansionAllowed : 0));
    return two_operand_word(statement, source,
                            pasm_operand(statement, kPasmRegister | (from_expansion ? 0 : kPasmExpansionAllowed)));
}

// Indexed by PasmClass.
constexpr std::array<std::uint32_t (*)(PasmStatement&), PASM_CLASS_LDEP + 1> PasmEncoderTable = {
    pasm_enc_none, pasm_enc_br,     pasm_enc_trap,  pasm_enc_bcond,  pasm_enc_reg,   pasm_enc_ldp,
    pasm_enc_rpts, pasm_enc_mem,    pasm_enc_store, pasm_enc_load,   pasm_enc_unary, pasm_enc_arith2,
    pasm_enc_cmp2, pasm_enc_arith3, pasm_enc_cmp3,  pasm_enc_dbcond, pasm_enc_rptb,  pasm_enc_ldep,
};

} // namespace

std::uint32_t pasm_encode(PasmStatement& statement)
{
    statement.float_mode = (statement.opcode.flags & kPasmFloat) != 0;
    return PasmEncoderTable[statement.opcode.encoder](statement);
}

} // namespace kaldran::debugger
