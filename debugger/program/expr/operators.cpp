/*
 * A single table records how tightly a token code binds, which operands it takes and what text
 * names it. The public functions look a code up in that table and hand back one column of its row.
 * The parser compares the level with the one it is working on, so the numbers here decide how an
 * expression is grouped. A code without a row is no error: it gets the default values of the row
 * type.
 */
#include "debugger/program/expr/operators.h"

#include "debugger/program/expr/expr_text.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

using enum TokenCode;

// The defaults are also the answer for a code that has no row. A row may leave out its rules,
// which then stay 0 and set no bit.
struct Operator {
    TokenCode code = Unknown;
    std::string_view name = "UNKNOWN";
    int level = kNoLevel;
    OperatorRules rules = 0;
};

constexpr OperatorRules kLeftNumber = kLeftInteger | kLeftFloat;
constexpr OperatorRules kLeftScalar = kLeftNumber | kLeftPointer;
constexpr OperatorRules kLeftAny = kLeftScalar | kLeftStructure;
constexpr OperatorRules kRightNumber = kRightInteger | kRightFloat;
constexpr OperatorRules kRightScalar = kRightNumber | kRightPointer;
constexpr OperatorRules kRightAny = kRightScalar | kRightStructure;

constexpr OperatorRules kIntegers = kLeftInteger | kRightInteger;
constexpr OperatorRules kScalars = kLeftScalar | kRightScalar;
constexpr OperatorRules kProduct = kLeftNumber | kRightNumber | kArithmetic;
constexpr OperatorRules kDifference = kScalars | kArithmetic | kPointerDifference;
// Shared by the two sides of ":" and by "=", which adds only the lvalue bit.
constexpr OperatorRules kAlike = kLeftAny | kRightAny | kArithmetic | kStructuresAgree;
// Joined with kProduct for "+=" and "-=", this admits a pointer on the left while the right side
// stays a number. "*=" adds just the lvalue bit to kProduct, so a pointer has no bit there.
constexpr OperatorRules kStep = kLeftLvalue | kLeftScalar;

// A level from 3 to 12 makes parse_binary take the token as a left-associative operator. In "a + b
// * c" the 12 of TIMES exceeds the 11 of PLUS, so the product becomes the right operand of the
// sum. COMMA has 0, below that range, and so ends an argument instead of joining two.
constexpr Operator kOperators[] = {
    {EQ, "== EQ", 8, kDifference},
    {LT, "<  LT", 9, kDifference},
    {GT, ">  GT", 9, kDifference},
    {LE, "<= LE", 9, kDifference},
    {GE, ">= GE", 9, kDifference},
    {NE, "!= NE", 8, kDifference},
    {UMINUS, "- UMINUS", kUnaryLevel, kLeftNumber},
    {UMULT, "* UMULT", kUnaryLevel, kLeftInteger | kLeftPointer},
    {UAND, "& UAND", kUnaryLevel, kLeftAny | kLeftAddressable},
    {PLUS, "+ PLUS", 11, kScalars | kArithmetic},
    {MINUS, "- MINUS", 11, kDifference},
    {TIMES, "* TIMES", 12, kProduct},
    {DIVIDE, "/ DIVIDE", 12, kProduct},
    {PERCENT, "% PERCENT", 12, kIntegers},
    {ANDB, "& ANDB", 7, kIntegers},
    {ORB, "| ORB", 5, kIntegers},
    {XORB, "^ XORB", 6, kIntegers},
    {NOTB, "~ NOTB", kUnaryLevel, kLeftInteger},
    {EXCLAIM, "! EXCLAIM", kUnaryLevel, kLeftScalar},
    {SHL, "<< SHL", 10, kIntegers},
    {SHR, ">> SHR", 10, kIntegers},
    {ANDAND, "&& ANDAND", 4, kScalars},
    {OROR, "|| OROR", 3, kScalars},
    {QUEST, "? QUEST", kConditionalLevel, kScalars},
    {COLON, ": COLON", kConditionalLevel, kAlike},
    {PERIOD, ". PERIOD", kPostfixLevel, kLeftStructure | kRightAny | kRightMember},
    {ARROW, "-> ARROW", kPostfixLevel, kLeftPointer | kRightAny | kRightMember},
    {PLUSPLUS, "++ PLUSPLUS", kUnaryLevel, kStep},
    {MINMIN, "-- MINMIN", kUnaryLevel, kStep},
    {POSTINC, "++ POSTINC", kPostfixLevel, kStep},
    {POSTDEC, "-- POSTDEC", kPostfixLevel, kStep},
    {FCON, "FCON", kLeafLevel},
    {ICON, "ICON", kLeafLevel},
    {NAME, "NAME", kLeafLevel},
    {STRING, "STRING", kLeafLevel},
    {CALL, "CALL", kPostfixLevel, kLeftFunction | kRightAny},
    {COMMA, "COMMA", 0, kLeftAny | kRightAny},
    {CAST, "CAST", kUnaryLevel},
    {VARDATA, "VARDATA", kLeafLevel},
    {VARADDR, "VARADDR", kLeafLevel},
    {MEMDATA, "MEMDATA", kLeafLevel},
    {REGVALUE, "REGVALUE", kLeafLevel},
    {PMCONV, "* PMCONV", kNoLevel, kProduct},
    {PVCONV, "/ PVCONV", kNoLevel, kProduct},
    {ASG, "= ASG", kAssignmentLevel, kLeftLvalue | kAlike},
    {PLUS_ASG, "+= PLUS_ASG", kAssignmentLevel, kStep | kProduct},
    {MINUS_ASG, "-= MINUS_ASG", kAssignmentLevel, kStep | kProduct},
    {TIMES_ASG, "*= TIMES_ASG", kAssignmentLevel, kLeftLvalue | kProduct},
    {DIVIDE_ASG, "/= DIVIDE_ASG", kAssignmentLevel, kLeftLvalue | kProduct},
    {MOD_ASG, "%= MOD_ASG", kAssignmentLevel, kLeftLvalue | kIntegers},
    {ANDB_ASG, "&= ANDB_ASG", kAssignmentLevel, kLeftLvalue | kIntegers},
    {ORB_ASG, "|= ORB_ASG", kAssignmentLevel, kLeftLvalue | kIntegers},
    {XORB_ASG, "^= XORB_ASG", kAssignmentLevel, kLeftLvalue | kIntegers},
    {SHL_ASG, "<<= SHL_ASG", kAssignmentLevel, kLeftLvalue | kIntegers},
    {SHR_ASG, ">>= SHR_ASG", kAssignmentLevel, kLeftLvalue | kIntegers},
};

// The result is a copy, so callers can read a field without testing for a missing row. If a code
// had two rows, the first would win.
Operator find_operator(TokenCode code)
{
    const auto* found = std::ranges::find(kOperators, code, &Operator::code);
    return found == std::end(kOperators) ? Operator{} : *found;
}

} // namespace

// Tokens without a row, such as the end of the line, give kNoLevel. That equals no level of the
// parser's loop and so ends it.
int expr_op_level(TokenCode op)
{
    return find_operator(op).level;
}

// A result of 0 does not tell an unknown code from a row without rules, such as CAST.
OperatorRules expr_op_rules(TokenCode op)
{
    return find_operator(op).rules;
}

// The view stays valid after the copied row is gone, because the names are string literals.
std::string_view expr_token_name(TokenCode code)
{
    return find_operator(code).name;
}

} // namespace kaldran::debugger
