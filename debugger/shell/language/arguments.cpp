// Parsing a command's arguments by their descriptors.
#include "debugger/program/expr/evaluator.h"
#include "debugger/program/expr/parser.h"
#include "debugger/shell/language/interpreter.h"
#include "debugger/shell/language/lexer/lexer.h"
#include "debugger/target/control/memory.h"

namespace kaldran::debugger {
namespace {

// Returns false so that a check can print its message and fail in one statement.
bool refuse(std::string_view message)
{
    cmd_print(ERROR_MSG, message);
    return false;
}

std::string_view failure_text(EvalStatus status)
{
    switch (status) {
    case EvalStatus::TargetError:
        return "\rTarget Error";
    case EvalStatus::InvalidAddress:
        return "\rInvalid Address";
    default:
        return "\rInvalid argument";
    }
}

// Looks at the tree as it was parsed, so it has to come before convert_to_required_type, which may
// replace the tree. A function argument that also has ARG_ADDRESS passes here whatever its type,
// because a plain address will do as well.
bool has_required_form(const ArgDesc& argument)
{
    const ExprNode& tree = *argument.tree;
    if (argument.has(ARG_REGISTER) && tree.op != TokenCode::REGVALUE)
        return refuse("\rRegister required");
    if (argument.has(ARG_FUNCTION) && !argument.has(ARG_ADDRESS) && !tree.type.is_function())
        return refuse("\rFunction required");
    if (argument.has(ARG_LVALUE) && !expr_is_lvalue(tree))
        return refuse("\rLval required");
    return true;
}

void convert_to_required_type(ArgDesc& argument)
{
    if (argument.has(ARG_FUNCTION) && argument.has(ARG_ADDRESS) && argument.tree->type.is_function())
        argument.tree = expr_decay(std::move(argument.tree));

    // Read only after the decay above, so that a function given as an address counts as a pointer
    // and is not converted to long. A pointer is converted only for ARG_INTEGER; a floating value
    // is converted for either kind.
    const CTypeWord type = argument.tree->type;
    if (!type.is_integral() && (argument.has(ARG_INTEGER) || (argument.has(ARG_ADDRESS) && !type.is_pointer())))
        argument.tree = expr_convert(std::move(argument.tree), BasicType::Long);
}

// A describable argument that names a type or a source file has nothing to evaluate, so its tree
// alone goes to the handler.
bool wants_value(const ArgDesc& argument)
{
    const bool valueless = argument.tree->op == TokenCode::SourceFileName || cmd_names_type(*argument.tree);
    return !argument.has(ARG_PARSE_ONLY) && !(argument.has(ARG_DESCRIBABLE) && valueless);
}

bool evaluate(ArgDesc& argument)
{
    const EvalResult result =
        eval_expression(*argument.tree, argument.has(ARG_LVALUE) ? EvalMode::Address : EvalMode::Value);
    if (!result)
        return refuse(failure_text(result.status));
    argument.value = result.value;
    // The read only proves that the address can be reached; the word itself is not kept. With
    // ARG_LVALUE the value tested is the address of the object, not its contents.
    if (argument.has(ARG_ADDRESS) && !tgt_read_word(argument.address()))
        return refuse("\rInvalid address");
    return true;
}

bool parse_expression(ArgDesc& argument)
{
    argument.tree = expr_parse();
    if (!argument.tree || !has_required_form(argument))
        return false;
    convert_to_required_type(argument);
    return !wants_value(argument) || evaluate(argument);
}

// Whatever follows the last quote is dropped. If the opening quote is the only one, rfind finds
// nothing and the whole remainder is kept.
std::string_view without_quotes(std::string_view text)
{
    if (!text.starts_with('"'))
        return text;
    text.remove_prefix(1);
    return text.substr(0, text.rfind('"'));
}

} // namespace

// The lexer must already stand on the argument's first token. What an earlier parse left is
// cleared first, except for the choice, so a failed or omitted argument shows no old text or
// value. An omitted one is accepted only if optional, and its validator is not called.
bool cmd_parse_arg(ArgDesc& argument)
{
    const std::size_t start = lex_token().start;
    argument.given = false;
    argument.text.clear();
    argument.tree.reset();
    argument.value = {};
    if (lex_token().code == TokenCode::COMMA || lex_token().code == TokenCode::EOL)
        return argument.has(ARG_OPTIONAL);

    if (argument.has(ARG_REST_OF_LINE)) {
        while (lex_token().code != TokenCode::EOL)
            lex_next_token(LexMode::PlainText);
    } else if (argument.has(ARG_STRING)) {
        lex_skip_text();
    } else if (!parse_expression(argument)) {
        return false;
    }

    std::string_view text = lex_source(start, lex_token().start);
    // The source up to the current token can end in blanks or a comma. If nothing else is there,
    // npos + 1 wraps to 0 and the text is empty.
    text = text.substr(0, text.find_last_not_of(" \t,") + 1);
    argument.text = argument.has(ARG_STRING) ? without_quotes(text) : text;
    argument.given = true;
    return argument.validator == nullptr || argument.validator(argument);
}

bool cmd_parse_arg_text(ArgDesc& argument, std::string_view text)
{
    lex_set_line(text, argument.has(ARG_EXPR) ? LexMode::Expression : LexMode::PlainText);
    return cmd_parse_arg(argument);
}

bool cmd_names_type(const ExprNode& expression)
{
    // A name that is both a tag and a symbol counts as the symbol, and so is evaluated.
    const bool bare_tag = expression.op == TokenCode::NAME && expression.tag != nullptr &&
                          expression.symbol == nullptr && !expression.type.is_function();
    return bare_tag || expr_names_typedef(expression);
}

// Either case is accepted. On nullopt the message has been printed, so the caller need only stop.
std::optional<bool> cmd_on_off(const ArgDesc& argument)
{
    const std::string word = lex_upper(argument.text);
    if (word == "ON" || word == "OFF")
        return word == "ON";
    cmd_print(ERROR_MSG, "\rInvalid flag [on/off]");
    return std::nullopt;
}

} // namespace kaldran::debugger
