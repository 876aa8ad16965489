// The token codes that the lexer, the expression trees and the token-name table share.
#pragma once

#include <cstdint>

namespace kaldran::debugger {

enum class TokenCode : std::uint8_t {
    Unknown = 0, // a character that begins no token
    EQ = 1,
    LT = 2,
    GT = 3,
    LE = 4,
    GE = 5,
    NE = 6,
    UMINUS = 7,
    UMULT = 8,
    UAND = 9,
    PLUS = 10,
    MINUS = 11,
    TIMES = 12,
    DIVIDE = 13,
    PERCENT = 14,
    ANDB = 15,
    ORB = 16,
    XORB = 17,
    NOTB = 18,
    EXCLAIM = 19,
    SHL = 20,
    SHR = 21,
    ANDAND = 22,
    OROR = 23,
    QUEST = 24,
    COLON = 25,
    PERIOD = 26,
    ARROW = 27,
    PLUSPLUS = 28,
    MINMIN = 29,
    POSTINC = 30,
    POSTDEC = 31,
    FCON = 32,
    ICON = 33,
    NAME = 34,
    STRING = 35,
    CALL = 36,
    COMMA = 37,
    CAST = 38,
    VARDATA = 39,
    VARADDR = 40,
    MEMDATA = 41,
    LBRACK = 42,
    LPAREN = 43,
    RBRACK = 44,
    RPAREN = 45,
    REGVALUE = 46,
    SourceFileName = 47,
    PMCONV = 48,
    PVCONV = 49,
    AT = 50,
    MODULE = 51,
    ASG = 60,
    PLUS_ASG = 61,
    MINUS_ASG = 62,
    TIMES_ASG = 63,
    DIVIDE_ASG = 64,
    MOD_ASG = 65,
    ANDB_ASG = 66,
    ORB_ASG = 67,
    XORB_ASG = 68,
    SHL_ASG = 71,
    SHR_ASG = 72,
    EOL = 128, // the end of the line, or a ';'
};

// The operator-class bits.
using TokenClass = std::uint8_t;
constexpr TokenClass kRelationalClass = 0x01;
constexpr TokenClass kAdditiveClass = 0x02;
constexpr TokenClass kPrefixClass = 0x04;
constexpr TokenClass kMultiplicativeClass = 0x08;
constexpr TokenClass kBitwiseClass = 0x10;
constexpr TokenClass kShiftClass = 0x20;
constexpr TokenClass kLogicalClass = 0x40;
constexpr TokenClass kAssignmentClass = 0x80;

// The class of an operator as it is written; 0 for the codes that occur only in trees.
TokenClass token_class(TokenCode code);

inline bool token_is(TokenCode code, TokenClass any_of)
{
    return (token_class(code) & any_of) != 0;
}

// What lies between an operator's code and that of its compound assignment: PLUS and PLUS_ASG.
constexpr int kCompoundAssignmentOffset = 0x33;

} // namespace kaldran::debugger
