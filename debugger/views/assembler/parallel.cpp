#include "debugger/views/assembler/parallel.h"

#include "debugger/views/assembler/operands.h"

namespace kaldran::debugger {
namespace {

using Layout = PasmLayout;

struct PasmParRow {
    std::string_view first;
    std::string_view second;
    std::uint16_t code;
    Layout first_layout;
    Layout second_layout;
};

constexpr PasmParRow PasmParTable[] = {
    {"FRIEEE", "STF", 0xF200, Layout::Unencodable, Layout::StoreHigh},
    {"TOIEEE", "STF", 0xF000, Layout::Unencodable, Layout::StoreHigh},
    {"ABSI", "STI", 0xCA00, Layout::Load, Layout::StoreHigh},
    {"ABSF", "STF", 0xC800, Layout::Load, Layout::StoreHigh},
    {"FIX", "STI", 0xD400, Layout::Load, Layout::StoreHigh},
    {"FLOAT", "STF", 0xD600, Layout::Load, Layout::StoreHigh},
    {"LDI", "STI", 0xDA00, Layout::Load, Layout::StoreHigh},
    {"LDF", "STF", 0xD800, Layout::Load, Layout::StoreHigh},
    {"NEGI", "STI", 0xE400, Layout::Load, Layout::StoreHigh},
    {"NEGF", "STF", 0xE200, Layout::Load, Layout::StoreHigh},
    {"NOT", "STI", 0xE600, Layout::Load, Layout::StoreHigh},
    {"ADDI3", "STI", 0xCE00, Layout::Operation, Layout::StoreHigh},
    {"ADDF3", "STF", 0xCC00, Layout::Operation, Layout::StoreHigh},
    {"AND3", "STI", 0xD000, Layout::Operation, Layout::StoreHigh},
    {"MPYI3", "STI", 0xE000, Layout::Operation, Layout::StoreHigh},
    {"MPYF3", "STF", 0xDE00, Layout::Operation, Layout::StoreHigh},
    {"OR3", "STI", 0xE800, Layout::Operation, Layout::StoreHigh},
    {"XOR3", "STI", 0xEE00, Layout::Operation, Layout::StoreHigh},
    {"ASH3", "STI", 0xD200, Layout::RegisterFirst, Layout::StoreHigh},
    {"LSH3", "STI", 0xDC00, Layout::RegisterFirst, Layout::StoreHigh},
    {"SUBI3", "STI", 0xEC00, Layout::RegisterFirst, Layout::StoreHigh},
    {"SUBF3", "STF", 0xEA00, Layout::RegisterFirst, Layout::StoreHigh},
    {"STI", "STI", 0xC200, Layout::StoreLow, Layout::StoreHigh},
    {"STF", "STF", 0xC000, Layout::StoreLow, Layout::StoreHigh},
    {"STI1", "STI2", 0xC200, Layout::StoreHigh, Layout::StoreLow},
    {"STF1", "STF2", 0xC000, Layout::StoreHigh, Layout::StoreLow},
    {"LDI", "LDI", 0xC600, Layout::Load, Layout::LoadHigh},
    {"LDF", "LDF", 0xC400, Layout::Load, Layout::LoadHigh},
    {"LDI1", "LDI2", 0xC600, Layout::LoadHigh, Layout::Load},
    {"LDF1", "LDF2", 0xC400, Layout::LoadHigh, Layout::Load},
    {"MPYI3", "ADDI3", 0x8800, Layout::Multiply, Layout::AddSubtract},
    {"MPYF3", "ADDF3", 0x8000, Layout::Multiply, Layout::AddSubtract},
    {"MPYI3", "SUBI3", 0x8C00, Layout::Multiply, Layout::AddSubtract},
    {"MPYF3", "SUBF3", 0x8400, Layout::Multiply, Layout::AddSubtract},
};

// Where each field of a parallel word begins.
constexpr unsigned kPattern = 24;
constexpr unsigned kMultiplyDestination = 23;
constexpr unsigned kAddDestination = 22;
constexpr unsigned kRegisterA = 22;
constexpr unsigned kRegisterB = 19;
constexpr unsigned kRegisterC = 16;
constexpr unsigned kHighIndirect = 8;
constexpr unsigned kLowIndirect = 0;

constexpr PasmOperandSpec kIndirect = kPasmIndirect | kPasmShortIndirect;
constexpr PasmOperandSpec kEither = kPasmRegister | kIndirect;

struct Placement {
    PasmOperandSpec spec;
    unsigned shift;
};

std::uint32_t read_fields(PasmStatement& statement, std::initializer_list<Placement> placements)
{
    std::uint32_t bits = 0;
    for (const Placement& placement : placements)
        bits |= pasm_operand(statement, placement.spec).field << placement.shift;
    return bits;
}

// The destination may be left out when it is the source before it.
std::uint32_t read_destination(PasmStatement& statement, const PasmOperand& source)
{
    const PasmOperand destination = pasm_operand(statement, kPasmRegister | (source.is_register() ? kPasmOptional : 0));
    return destination.is_missing() ? source.field : destination.field;
}

std::uint32_t read_operation(PasmStatement& statement)
{
    const PasmOperand first = pasm_operand(statement, kEither);
    if (first.is_register())
        return first.field << kRegisterB |
               read_fields(statement, {{kIndirect, kLowIndirect}, {kPasmRegister, kRegisterA}});
    const PasmOperand second = pasm_operand(statement, kPasmRegister);
    return first.field << kLowIndirect | second.field << kRegisterB | read_destination(statement, second) << kRegisterA;
}

struct SourceFields {
    unsigned pattern;
    unsigned first;
    unsigned second;
};

// One half of a multiply pair. Its destination is one of two registers.
struct ArithmeticHalf {
    SourceFields sources[2][2]; // by whether the first and the second source is indirect
    unsigned first_destination;
    unsigned destination_shift;
    PasmMessage wrong_destination;
};

constexpr ArithmeticHalf kMultiplyHalf = {
    {{{2, kRegisterC, kRegisterB}, {1, kRegisterB, kHighIndirect}},
     {{1, kHighIndirect, kRegisterB}, {0, kLowIndirect, kHighIndirect}}},
    0,
    kMultiplyDestination,
    PasmMessage::MultiplyDestination,
};

constexpr ArithmeticHalf kAddHalf = {
    {{{0, kRegisterC, kRegisterB}, {1, kRegisterC, kLowIndirect}},
     {{3, kLowIndirect, kRegisterC}, {2, kLowIndirect, kHighIndirect}}},
    2,
    kAddDestination,
    PasmMessage::AddDestination,
};

// The order of a product's factors does not matter, so a multiply of pattern 1 also goes with an add of pattern 3.
std::uint32_t common_pattern(const PasmStatement& statement, unsigned multiply, unsigned add)
{
    if (multiply != add && (multiply != 1 || add != 3))
        statement.error(PasmMessage::IncompatibleModes);
    return add << kPattern;
}

std::uint32_t read_arithmetic(PasmStatement& statement, PasmPair& pair, const ArithmeticHalf& half)
{
    const PasmOperand first = pasm_operand(statement, kEither);
    const PasmOperand second = pasm_operand(statement, kEither);
    const std::uint32_t choice = read_destination(statement, second) - half.first_destination;
    if (choice > 1)
        statement.error(half.wrong_destination);

    const SourceFields& fields = half.sources[first.is_indirect()][second.is_indirect()];
    const std::uint32_t bits =
        first.field << fields.first | second.field << fields.second | choice << half.destination_shift;
    if (!statement.second_half) {
        pair.first_pattern = fields.pattern;
        return bits;
    }
    return bits | (pair.first == Layout::Multiply ? common_pattern(statement, pair.first_pattern, fields.pattern)
                                                  : common_pattern(statement, fields.pattern, pair.first_pattern));
}

std::uint32_t read_half(PasmStatement& statement, PasmPair& pair)
{
    switch (statement.second_half ? pair.second : pair.first) {
    case Layout::Load:
        return read_fields(statement, {{kIndirect, kLowIndirect}, {kPasmRegister, kRegisterA}});
    case Layout::LoadHigh:
        return read_fields(statement, {{kIndirect, kHighIndirect}, {kPasmRegister, kRegisterB}});
    case Layout::StoreLow:
        return read_fields(statement, {{kPasmRegister, kRegisterA}, {kIndirect, kLowIndirect}});
    case Layout::StoreHigh:
        return read_fields(statement, {{kPasmRegister, kRegisterC}, {kIndirect, kHighIndirect}});
    case Layout::RegisterFirst:
        return read_fields(statement,
                           {{kPasmRegister, kRegisterB}, {kIndirect, kLowIndirect}, {kPasmRegister, kRegisterA}});
    case Layout::Operation:
        return read_operation(statement);
    case Layout::Multiply:
        return read_arithmetic(statement, pair, kMultiplyHalf);
    case Layout::AddSubtract:
        return read_arithmetic(statement, pair, kAddHalf);
    case Layout::Unencodable:
        break;
    }
    statement.error(PasmMessage::InvalidParallelPair);
    return 0;
}

} // namespace

std::optional<PasmPair> pasm_par_pair(const PasmOpcode& first, const PasmOpcode& second)
{
    const std::uint16_t first_code = pasm_par_code(first);
    const std::uint16_t second_code = pasm_par_code(second);
    for (const PasmParRow& row : PasmParTable) {
        const std::uint16_t row_first = pasm_op_lookup(row.first)->code;
        const std::uint16_t row_second = pasm_op_lookup(row.second)->code;
        const std::uint32_t word = std::uint32_t{row.code} << 16;
        if (first_code == row_first && second_code == row_second)
            return PasmPair{word, row.first_layout, row.second_layout};
        if (first_code == row_second && second_code == row_first)
            return PasmPair{word, row.second_layout, row.first_layout};
    }
    return std::nullopt;
}

void pasm_par_half(PasmStatement& statement, PasmPair& pair)
{
    // The register fields have three bits, whatever the instruction computes with.
    statement.float_mode = true;
    pair.word |= read_half(statement, pair);
}

} // namespace kaldran::debugger
