// What the parser, the tree builder and the printer know about each operator.
#pragma once

#include "debugger/program/expr/expr.h"
#include "debugger/shell_calls/shell_calls.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kaldran::debugger {

// Precedences. The binary operators lie between kConditionalLevel and kUnaryLevel.
constexpr int kAssignmentLevel = 1;
constexpr int kConditionalLevel = 2;
constexpr int kUnaryLevel = 13;
constexpr int kPostfixLevel = 14;
constexpr int kLeafLevel = 15;
constexpr int kNoLevel = -1;

int expr_op_level(TokenCode op);

// Which operands an operator takes, and what is done to them. No rule speaks of void: it stands for a word of unknown
// type, such as an address register, and passes everywhere.
using OperatorRules = std::uint16_t;
constexpr OperatorRules kLeftLvalue = 0x0001;
constexpr OperatorRules kLeftFunction = 0x0002;
constexpr OperatorRules kLeftInteger = 0x0004;
constexpr OperatorRules kLeftFloat = 0x0008;
constexpr OperatorRules kLeftPointer = 0x0010;
constexpr OperatorRules kLeftStructure = 0x0020;
constexpr OperatorRules kLeftAddressable = 0x0040;
constexpr OperatorRules kRightInteger = 0x0080;
constexpr OperatorRules kRightFloat = 0x0100;
constexpr OperatorRules kRightPointer = 0x0200;
constexpr OperatorRules kRightStructure = 0x0400;
constexpr OperatorRules kRightMember = 0x0800;
constexpr OperatorRules kPointerDifference = 0x1000;
constexpr OperatorRules kStructuresAgree = 0x2000;
constexpr OperatorRules kArithmetic = 0x4000;

OperatorRules expr_op_rules(TokenCode op);

// Reports what is wrong with an expression, and gives the tree of a failed parse.
template <typename... Args>
std::nullptr_t expr_error(std::string_view format, const Args&... args)
{
    cmd_printf(ERROR_MSG, format, args...);
    return nullptr;
}

} // namespace kaldran::debugger
