/*
 * Expressions are parsed by recursive descent, one function per kind of operator: assignment calls
 * conditional, then the binary levels, then prefix, postfix and primary. The functions share the
 * lexer's current token, and each leaves it on the first token it did not use. Finished subtrees
 * are moved into the node built above them, so a tree has one owner. Casts and displaced names
 * need to look ahead, and put a token back into the lexer when they have.
 */
#include "debugger/program/expr/parser.h"

#include "debugger/program/expr/float/dsp_float.h"
#include "debugger/program/expr/names.h"
#include "debugger/program/expr/operators.h"
#include "debugger/program/expr/type_names.h"
#include "debugger/program/expr/type_size.h"
#include "debugger/program/symbols/lookup.h"
#include "debugger/program/symbols/modules.h"
#include "debugger/shell/language/lexer/lexer.h"

#include <charconv>
#include <limits>
#include <utility>

// Every rule gives null once an error has been reported. The recursion ends with the lexer's line, which is short.
namespace kaldran::debugger {
namespace {

using enum TokenCode;

// "2.x" is the object that lies two blocks of this many words after x.
constexpr std::uint32_t kDisplacementWords = 4096;

ExprTree parse_unary();
ExprTree parse_postfix();

bool at(TokenCode code)
{
    return lex_token().code == code;
}

// On a mismatch the lexer is left alone, so callers can try one token after another.
bool accept(TokenCode code)
{
    const bool found = at(code);
    if (found)
        lex_next_token();
    return found;
}

// The copy has to come first, since after the step the lexer's current token is the following one.
Token take_token()
{
    Token token = lex_token();
    lex_next_token();
    return token;
}

// A null tree passes through before the closer is looked at, so an error inside the brackets does
// not draw a second message. Parentheses add no node of their own.
ExprTree close_with(TokenCode closer, ExprTree inside)
{
    if (!inside || accept(closer))
        return inside;
    return expr_error(closer == RBRACK ? "\r']' expected" : "\r')' expected");
}

// ---- Primaries ----

CTypeWord integer_type(std::uint32_t value, IntegerKind kind)
{
    const bool is_long = (kind & kLongSuffix) != 0;
    if ((kind & kUnsignedSuffix) != 0)
        return is_long ? BasicType::UnsignedLong : BasicType::UnsignedInt;
    if (value <= std::numeric_limits<std::int32_t>::max())
        return is_long ? BasicType::Long : BasicType::Int;
    // Only values above 2147483647 get here. Without a suffix, 2147483648 becomes UnsignedLong,
    // while the same value written 0x80000000 becomes UnsignedInt.
    return is_long || (kind & kOctalOrHex) == 0 ? BasicType::UnsignedLong : BasicType::UnsignedInt;
}

ExprTree expr_number_node(const Token& number)
{
    return expr_constant_node(number.integer, integer_type(number.integer, number.kind));
}

ExprTree float_node(const Token& number)
{
    const std::optional<DspFloat> value = dspf_from_text(number.text);
    if (!value)
        return expr_error("\rBad float constant");
    return expr_alloc_node({.op = FCON,
                            .type = BasicType::Double,
                            .bits = kScalarBits,
                            .value = value->word0,
                            .extension = value->word1,
                            .page = kNoPage});
}

// The lexer has read the "2." of "2.x" as a float, and the "f" of "2.fir" as its suffix. When a name follows without
// a gap, this makes the whole name the current token and gives the integer.
std::optional<std::uint32_t> split_displacement(const Token& number)
{
    std::uint32_t blocks = 0;
    const std::string& text = number.text;
    const char* point = std::from_chars(text.data(), text.data() + text.size(), blocks).ptr;
    // from_chars stops at the first character that is no digit, and the string's closing null
    // bounds the view. "2." leaves "." and goes on, whereas "2.5" leaves ".5" and stays a float.
    if (std::string_view(point) != "." || !at(NAME) || lex_token().start != number.end)
        return std::nullopt;
    Token name = take_token();
    // For "2.fir" the token just taken is "ir". Starting again two characters after the number's
    // start brings back the "f", and lex_source then gives "fir".
    name.start = number.start + text.size();
    name.text = lex_source(name.start, name.end);
    lex_push_back(name);
    return blocks;
}

// "2.x" becomes *(&x + 8192). The operand is a whole postfix expression, so in "2.x[3]" the index
// is applied first and the address of that element is displaced.
ExprTree parse_displaced(std::uint32_t blocks)
{
    ExprTree address = expr_make_node(UAND, parse_postfix());
    ExprTree sum = expr_make_node(PLUS, std::move(address), expr_constant_node(blocks * kDisplacementWords));
    if (sum)
        sum->right->right->value = 1; // the displacement counts words, whatever the object's size
    return expr_make_node(UMULT, std::move(sum));
}

// The number must be taken first, because split_displacement expects the token after it to be
// current.
ExprTree parse_float()
{
    const Token number = take_token();
    const std::optional<std::uint32_t> blocks = split_displacement(number);
    return blocks ? parse_displaced(*blocks) : float_node(number);
}

ExprTree string_node(const Token& string)
{
    ExprTree node = expr_alloc_node({.op = STRING, .type = CTypeWord(BasicType::Char).pointer_to(), .page = kNoPage});
    node->text = string.text;
    return node;
}

ExprTree parse_module_name()
{
    ObjectModule* module = sym_find_module(take_token().text);
    if (!module)
        return expr_error("\rInvalid or unknown module name");
    if (!at(NAME))
        return expr_error("\rModule needs file/symbol name");
    return expr_resolve_name(take_token().text, nullptr, module);
}

// The default case takes nothing and also catches the end of the line, so an empty expression is a
// syntax error. Inside parentheses a full assignment expression is allowed.
ExprTree parse_primary()
{
    switch (lex_token().code) {
    case FCON:
        return parse_float();
    case ICON:
        return expr_number_node(take_token());
    case NAME:
        return expr_resolve_name(take_token().text);
    case STRING:
        return string_node(take_token());
    case MODULE:
        return parse_module_name();
    case LPAREN:
        lex_next_token();
        return close_with(RPAREN, expr_parse());
    default:
        return expr_error("\rSyntax error");
    }
}

// ---- Postfix operators ----

ExprTree parse_call(ExprTree function)
{
    // Stays null for "f()", which gives a CALL without a right operand.
    ExprTree arguments;
    while (!accept(RPAREN)) {
        // Without this test a missing ")" would reach parse_primary and be reported as a plain
        // syntax error.
        if (at(EOL))
            return expr_error("\r')' expected");
        ExprTree next = expr_parse();
        // Arguments nest to the left: "f(a, b, c)" gives COMMA(COMMA(a, b), c).
        arguments = arguments ? expr_make_node(COMMA, std::move(arguments), std::move(next)) : std::move(next);
        // After an argument has been parsed, null can only mean failure. Going on would make the
        // next argument look like the first.
        if (!arguments)
            return nullptr;
        accept(COMMA);
    }
    return expr_make_node(CALL, std::move(function), std::move(arguments));
}

// What follows "." or "->": a member, or a name within a source file or a function.
ExprTree parse_selection(TokenCode op, ExprTree left)
{
    if (!at(NAME))
        return expr_error("\rStructure member name required");
    // An integer before the point is a displacement too. The name must still be the current token
    // here, because parse_displaced reads it through parse_postfix.
    if (op == PERIOD && left->op == ICON)
        return parse_displaced(left->value);

    const std::string name = take_token().text;
    if (op == PERIOD && left->op == SourceFileName)
        return expr_resolve_name(name, left->file);
    if (op == PERIOD && left->op == NAME && left->type.is_function() && !left->symbol)
        return expr_resolve_local(*left->function, name);

    // The basic type ignores pointers and arrays, so a pointer to a structure passes here under
    // either operator. The operator is handed on to expr_make_member with the operand.
    if (!CTypeWord(left->type.basic()).is_struct_or_union() || !left->tag)
        return expr_error("\rIllegal structure reference");
    const VariableSym* member = sym_find_member(*left->tag, name);
    return member ? expr_make_member(op, std::move(left), *member) : expr_error("\rStructure member not found");
}

// Operators apply from left to right, so "a.b[1]" indexes the member b. Any step that fails gives
// null and ends the loop. A trailing "++" or "--" is left for parse_unary.
ExprTree parse_postfix()
{
    ExprTree node = parse_primary();
    while (node) {
        if (accept(LBRACK))
            node = expr_make_index(std::move(node), close_with(RBRACK, expr_parse()));
        else if (accept(LPAREN))
            node = parse_call(std::move(node));
        else if (at(PERIOD) || at(ARROW))
            node = parse_selection(take_token().code, std::move(node));
        else
            break;
    }
    return node;
}

// ---- Prefix operators ----

ExprTree parse_prefix()
{
    const TokenCode written = take_token().code;
    // The lexer gives the same code for "-", "*" and "&" in both uses. Their position before an
    // operand selects the unary one, and other prefix codes stay as they are.
    const TokenCode op = written == MINUS ? UMINUS : written == TIMES ? UMULT : written == ANDB ? UAND : written;
    ExprTree operand = parse_unary();
    if (operand && op == UAND && (operand->op == REGVALUE || (operand->op == NAME && !operand->symbol)))
        return expr_error("\rIllegal operand of &");
    return expr_make_node(op, std::move(operand));
}

ExprTree parse_cast(const TypeName& name)
{
    // Bad still needs a message, while Reported has had one and only gives null.
    if (name.status != TypeName::Status::Read)
        return name.status == TypeName::Status::Bad ? expr_error("\rIllegal cast") : nullptr;
    lex_next_token();
    ExprTree operand = parse_unary();
    if (!operand)
        return nullptr;
    // A tagged type is accepted for a pointer or an integer, so a float cannot be cast to one.
    if (name.tag && !operand->type.is_pointer() && !operand->type.is_integral())
        return expr_error("\rIllegal cast");

    ExprTree node = expr_convert(std::move(operand), name.type);
    // The conversion may give back something other than a CAST node, and the details of the type
    // name belong on a CAST only.
    if (node->op == CAST) {
        node->tag = name.tag;
        // ctype_bits reads the tag from this node, so the tag has to be set before.
        node->bits = ctype_bits(*node, name.type);
        node->page = name.page == kNoPage ? node->page : name.page;
        node->function = name.function;
        node->pin = name.function ? name.function->pin : nullptr;
    }
    return node;
}

ExprTree parse_unary()
{
    if (token_is(lex_token().code, kPrefixClass))
        return parse_prefix();
    if (at(LPAREN)) {
        const Token parenthesis = take_token();
        if (const TypeName name = expr_parse_type_name(); name.status != TypeName::Status::NotAType)
            return parse_cast(name);
        // Putting back "(" is enough, since NotAType means that nothing after it was taken.
        lex_push_back(parenthesis);
    }
    ExprTree node = parse_postfix();
    if (node && (at(PLUSPLUS) || at(MINMIN)))
        return expr_make_node(take_token().code == PLUSPLUS ? POSTINC : POSTDEC, std::move(node));
    return node;
}

// ---- Binary operators ----

ExprTree parse_binary(int level)
{
    if (level == kUnaryLevel)
        return parse_unary();
    // The right operand is parsed one level higher, so an operator of the same level is left to
    // the loop. "8 - 3 - 2" therefore becomes (8 - 3) - 2, which is 3.
    ExprTree node = parse_binary(level + 1);
    while (node && expr_op_level(lex_token().code) == level) {
        const TokenCode op = take_token().code;
        node = expr_make_node(op, std::move(node), parse_binary(level + 1));
    }
    return node;
}

ExprTree parse_conditional()
{
    ExprTree condition = parse_binary(kConditionalLevel + 1);
    if (!condition || !accept(QUEST))
        return condition;
    ExprTree if_true = parse_conditional();
    if (!if_true)
        return nullptr;
    if (!accept(COLON))
        return expr_error("\rSyntax error");
    // The node has two operands, so both branches sit under a COLON on the right. Parsing the last
    // branch as a conditional makes "a ? b : c ? d : e" group as a ? b : (c ? d : e).
    return expr_make_node(QUEST, std::move(condition), expr_make_node(COLON, std::move(if_true), parse_conditional()));
}

} // namespace

ExprTree expr_parse()
{
    ExprTree left = parse_conditional();
    if (!left || !token_is(lex_token().code, kAssignmentClass))
        return left;
    const TokenCode op = take_token().code;
    // The recursion makes assignment group to the right: "a = b = c" assigns to b first. The left
    // side was parsed as any conditional expression; that it must be an lvalue is a rule in the
    // operator table.
    return expr_make_node(op, std::move(left), expr_parse());
}

ExprTree expr_parse(std::string_view line)
{
    lex_set_line(line);
    return expr_parse();
}

} // namespace kaldran::debugger
