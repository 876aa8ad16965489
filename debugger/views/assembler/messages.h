// What the patch assembler can say about a line.
#pragma once

#include <cstdint>
#include <string_view>

namespace kaldran::debugger {

// The numbers are those of the tool chain's message table, most of whose other texts serve other processors.
enum class PasmMessage : std::uint8_t {
    SymbolTruncated = 1,
    TrailingOperands = 2,
    ImmediateNotAbsolute = 3,
    RegisterAsImmediate = 4,
    ValueTruncated = 6,
    AbsoluteRequired = 7,
    InvalidExpression = 8,
    InvalidTerm = 9,
    InvalidIdentifier = 10,
    OutOfBounds = 11,
    PositiveRequired = 15,
    CommaMissing = 16,
    OperandMissing = 17,
    RegisterRequired = 18,
    CloseMissing = 19,
    SyntaxError = 20,
    InvalidFloat = 21,
    FloatNotValid = 24,
    AddressRequired = 25,
    IncompatibleModes = 27,
    MultiplyDestination = 29,
    AddDestination = 30,
    ExtendedRegisterRequired = 31,
    IndexRegisterRequired = 32,
    AuxiliaryRegisterRequired = 33,
    ExpansionRegisterRequired = 34,
    AddressRegisterRequired = 35,
    IndirectRequired = 36,
    DisplacementOutOfBounds = 37,
    InvalidBranchDisplacement = 38,
    InvalidBitReversal = 41,
    DisplacementNotZeroOrOne = 42,
    RegisterOrIndirectRequired = 43,
    InvalidOperandCombination = 44,
    InvalidOpcode = 46,
    IllegalLabel = 50,
    InvalidBinary = 51,
    InvalidOctal = 53,
    InvalidDecimal = 54,
    InvalidParallelPair = 55,
    MissingFirstHalf = 56,
    InvalidCircular = 57,
};

std::string_view pasm_message_text(PasmMessage message);

} // namespace kaldran::debugger
