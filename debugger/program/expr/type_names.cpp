/*
 * The type in a cast is read here, from the first word after the parenthesis up to the closing
 * one. The first word selects a keyword, a tag or a typedef, and an optional "*" with a page name
 * may follow. The outcome travels in the status: it tells the parser whether to build a cast, to
 * report an error, or to read the same tokens again as an ordinary expression.
 */
#include "debugger/program/expr/type_names.h"

#include "debugger/program/expr/operators.h"
#include "debugger/program/expr/type_size.h"
#include "debugger/program/symbols/lookup.h"
#include "debugger/shell/language/lexer/lexer.h"
#include "platform/search.h"

#include <algorithm>
#include <optional>

namespace kaldran::debugger {
namespace {

using enum TypeName::Status;

struct TypeKeyword {
    std::string_view word;
    BasicType plain;
    // Empty for the words that cannot follow "unsigned".
    std::optional<BasicType> after_unsigned;
};

constexpr TypeKeyword kTypeKeywords[] = {
    {"void", BasicType::Void},
    {"char", BasicType::Char, BasicType::UnsignedChar},
    {"short", BasicType::Short, BasicType::UnsignedShort},
    {"int", BasicType::Int, BasicType::UnsignedInt},
    {"long", BasicType::Long, BasicType::UnsignedLong},
    {"float", BasicType::Float},
    {"double", BasicType::Double},
};

// The processor has one address space, so each of these means page 0.
constexpr std::string_view kPageNames[] = {"PROG16", "DATA16", "PROG", "DATA", "IO"};

bool at_name()
{
    return lex_token().code == TokenCode::NAME;
}

const TypeKeyword* current_keyword()
{
    return find_by(kTypeKeywords, &TypeKeyword::word, lex_token().text);
}

TypeName take_token(TypeName name)
{
    lex_next_token();
    return name;
}

TypeName after_unsigned()
{
    // A bare "unsigned", as in "(unsigned *)", means unsigned int. "unsigned float" is a bad type,
    // because its table row has no unsigned form.
    if (!at_name())
        return {.type = BasicType::UnsignedInt};
    const TypeKeyword* keyword = current_keyword();
    if (!keyword || !keyword->after_unsigned)
        return {Bad};
    return take_token({.type = *keyword->after_unsigned});
}

TypeName tag_type(const FoundTag& found)
{
    // A union is recorded as Struct as well; the tag keeps the difference.
    const BasicType type = found.tag->type == BasicType::Enum ? BasicType::Enum : BasicType::Struct;
    return take_token({.type = type, .tag = found.tag, .function = found.function});
}

TypeName after_tag_keyword(bool enumeration)
{
    const FoundTag found = at_name() ? sym_find_tag(lex_token().text) : FoundTag{};
    // Only enumerations are told apart, so "struct" and "union" each accept a tag of the other
    // kind.
    if (!found.tag || (found.tag->type == BasicType::Enum) != enumeration)
        return {Bad};
    return tag_type(found);
}

TypeName typedef_type(const FoundVariable& found)
{
    const CTypeWord type = found.variable->type;
    // A plain type or a pointer to one is accepted. Arrays, functions and pointers to pointers are
    // turned down.
    if (type.is_derived() && (!type.is_pointer() || type.target().is_derived())) {
        expr_error("\rComplex TYPEDEF casts not support");
        return {Reported};
    }
    return take_token({.type = type, .tag = ctype_tag(*found.variable), .function = found.function});
}

TypeName base_type()
{
    if (!at_name())
        return {NotAType};
    if (const TypeKeyword* keyword = current_keyword())
        return take_token({.type = keyword->plain});

    // A copy, because the word is compared again after the lexer has moved on.
    const std::string word = lex_token().text;
    if (word == "unsigned" || word == "struct" || word == "union" || word == "enum") {
        lex_next_token();
        return word == "unsigned" ? after_unsigned() : after_tag_keyword(word == "enum");
    }
    // Tags may be named without their keyword, and a tag hides a typedef of the same name.
    if (const FoundTag found = sym_find_tag(word); found.tag)
        return tag_type(found);
    const FoundVariable found = sym_find_variable(word);
    if (found.variable && found.variable->storage_class == StorageClass::Typedef)
        return typedef_type(found);
    // An ordinary variable ends up here with its token untaken, so "(x)" can still be parsed as a
    // parenthesised expression.
    return {NotAType};
}

std::int16_t page_qualifier()
{
    if (!at_name())
        return kNoPage;
    const std::string word = lex_upper(lex_token().text);
    // The word is taken even if it proves invalid, so the caller still finds the ")" behind it.
    lex_next_token();
    // Only the beginning has to match, in upper or lower case: "data" gives page 0, and so does
    // any longer word that starts with it.
    if (std::ranges::any_of(kPageNames, [&](std::string_view page) { return word.starts_with(page); }))
        return 0;
    expr_error("\rInvalid page id - ignored");
    return kNoPage;
}

} // namespace

TypeName expr_parse_type_name()
{
    TypeName name = base_type();
    if (name.status != Read)
        return name;

    // Nothing can be cast to a structure itself, so its "*" may be left out.
    const bool starred = lex_token().code == TokenCode::TIMES;
    if (starred || name.type.is_struct_or_union())
        name.type = name.type.pointer_to();
    if (starred) {
        lex_next_token();
        name.page = page_qualifier();
    }
    // One "*" at most is read, so "(int **)" stops at the second and is bad.
    return lex_token().code == TokenCode::RPAREN ? name : TypeName{Bad};
}

} // namespace kaldran::debugger
