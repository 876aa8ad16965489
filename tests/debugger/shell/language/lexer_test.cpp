/*
 * Feeds lines to the debugger's lexer and checks the tokens, their values and the complaints.
 * lex_set_line already reads the first token, which lex_token returns until lex_next_token moves
 * on, so loops look before they step. In plain text mode lex_skip_text passes over a whole
 * argument instead. Complaints go to a shell double, which is reset before each test.
 */
#include "debugger/shell/language/lexer/lexer.h"
#include "tests/support/shell_double/shell_double.h"

#include <gtest/gtest.h>

namespace kaldran::debugger {
namespace {

using enum TokenCode;

class Lexer : public testing::Test {
    void SetUp() override { test::reset_shell_double(); }
};

std::vector<TokenCode> codes_of(std::string_view line)
{
    std::vector<TokenCode> codes;
    for (lex_set_line(line); lex_token().code != EOL; lex_next_token())
        codes.push_back(lex_token().code);
    return codes;
}

TEST_F(Lexer, TakesTheLongestOperator)
{
    // Characters are taken greedily from the left, so --- is -- and then -, and === is == and then
    // =. In the last line the unquoted ; ends the reading, so the bad number and the brace behind
    // it draw no complaint.
    const std::pair<std::string_view, std::vector<TokenCode>> cases[] = {
        {"a+=1", {NAME, PLUS_ASG, ICON}},
        {"a+ =1", {NAME, PLUS, ASG, ICON}},
        {"x>>=2 x>=2", {NAME, SHR_ASG, ICON, NAME, GE, ICON}},
        {"<<= %= &= |= ^= *= /= -=", {SHL_ASG, MOD_ASG, ANDB_ASG, ORB_ASG, XORB_ASG, TIMES_ASG, DIVIDE_ASG, MINUS_ASG}},
        {"&&= ~= === !=", {ANDAND, ASG, NOTB, ASG, EQ, ASG, NE}},
        {"p->$q_1---1", {NAME, ARROW, NAME, MINMIN, MINUS, ICON}},
        {"\t{a b}x[1] # @", {MODULE, NAME, LBRACK, ICON, RBRACK, Unknown, AT}},
        {"a \";\" ; 1.5e {", {NAME, STRING}},
    };
    for (const auto& [line, codes] : cases)
        EXPECT_EQ(codes_of(line), codes) << line;
    EXPECT_EQ(test::shell_double().output, "");
}

TEST_F(Lexer, ReadsIntegersAndCharacters)
{
    // Values are 32 bits wide, so 2^32 + 1 wraps to 1. Characters are packed first to last, 'ab'
    // being 0x61 * 256 + 0x62, and an octal escape takes at most three digits: \1011 is 0x41
    // followed by the digit 1, 0x31.
    const std::tuple<std::string_view, std::uint32_t, IntegerKind> cases[] = {
        {"0", 0, 0},
        {"010", 8, kOctalOrHex},
        {"0x1fL", 31, kOctalOrHex | kLongSuffix},
        {"12u", 12, kUnsignedSuffix},
        {"12Ul", 12, kUnsignedSuffix | kLongSuffix},
        {"4294967297", 1, 0},
        {"'ab'", 0x6162, 0},
        {R"('\x41')", 0x41, 0},
        {R"('\1011')", 0x4131, 0},
        {R"('\r')", 13, 0},
        {R"('\'')", 39, 0},
        {R"('\q')", 0, 0},
        {"'\xE9", 0xE9, 0},
    };
    for (const auto& [line, value, kind] : cases) {
        lex_set_line(line);
        EXPECT_EQ(std::tuple(lex_token().code, lex_token().integer, lex_token().kind), std::tuple(ICON, value, kind))
            << line;
        EXPECT_EQ(lex_next_token().code, EOL) << line;
    }
}

TEST_F(Lexer, ReadsFloatsAndStrings)
{
    lex_set_line(R"(1.5F 0e-3 "a\tb\"c" "open\)");
    EXPECT_EQ(lex_token().text, "1.5");
    EXPECT_EQ(lex_next_token().text, "0E-3");
    EXPECT_EQ(lex_token().code, FCON);
    EXPECT_EQ(lex_next_token().text, "a\tb\"c");
    // The backslash at the end of the line becomes a zero byte, hence the explicit length.
    EXPECT_EQ(lex_next_token().text, std::string("open\0", 5));
    EXPECT_EQ(lex_next_token().code, EOL);
}

TEST_F(Lexer, ComplainsOnlyInExpressions)
{
    lex_set_line("7e/{a/x.out", LexMode::PlainText);
    lex_skip_text();
    EXPECT_EQ(test::shell_double().errors, "");

    EXPECT_EQ(codes_of("1.5e {a"), (std::vector{FCON, Unknown}));
    EXPECT_EQ(test::shell_double().errors, "\rBad float constant\rPoorly formed module name");
}

TEST_F(Lexer, PlainTextEndsAtTheFirstCommaOutsideQuotes)
{
    // Braces and quotes shield a comma only when they are closed, as the open brace and apostrophe
    // of the second path show.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"\"a,b;c\" d,e", "\"a,b;c\" d"}, {"runs/{a/it's,0", "runs/{a/it's"}, {"{a,b}',',c", "{a,b}','"}, {"a;b", "a"}};
    for (const auto& [line, text] : cases) {
        lex_set_line(line, LexMode::PlainText);
        lex_skip_text();
        EXPECT_EQ(lex_source(0, lex_token().start), text);
    }
}

TEST_F(Lexer, PushesOneTokenBackAndCutsLongLines)
{
    lex_set_line("(" + std::string(200, 'x'));
    const Token parenthesis = lex_token();
    lex_next_token();
    lex_push_back(parenthesis);
    EXPECT_EQ(lex_token().code, LPAREN);
    // The line is cut at 132 characters, of which the parenthesis takes one.
    EXPECT_EQ(lex_next_token().text, std::string(131, 'x'));
    EXPECT_EQ(lex_next_token().code, EOL);
}

} // namespace
} // namespace kaldran::debugger
