/*
 * Turns one C declaration into a symbol name, a type word, a size in bits and a list of
 * dimensions. read_declaration reads the base type first, then read_declarator gathers pointers,
 * arrays and functions as steps, which are applied in reverse to the base type. Mistakes go to the
 * cursor, so a caller gets a value either way and must look at the cursor's error.
 */
#include "tools/assembler/c_declaration.h"

#include <algorithm>

namespace kaldran::tools {
namespace {

using namespace debugger;

constexpr std::size_t kMostDerivations = 6;

// A type without an unsigned form repeats itself in as_unsigned, so "unsigned float" reads as
// float.
struct BasicName {
    std::string_view name;
    BasicType plain;
    BasicType as_unsigned;
};

constexpr BasicName kBasicNames[] = {
    {"void", BasicType::Void, BasicType::Void},
    {"char", BasicType::Char, BasicType::UnsignedChar},
    {"short", BasicType::Short, BasicType::UnsignedShort},
    {"int", BasicType::Int, BasicType::UnsignedInt},
    {"long", BasicType::Long, BasicType::UnsignedLong},
    {"float", BasicType::Float, BasicType::Float},
    {"double", BasicType::Double, BasicType::Double},
};

CType read_named_type(Cursor& cursor, const std::map<std::string, CType>& known)
{
    // The maps are keyed by symbol name, so the tag "node" is found as "_node".
    const std::string name = cursor.name();
    const auto found = known.find(symbol_name(name));
    if (found != known.end())
        return found->second;
    cursor.fail(name + " is not a known type");
    return {};
}

CType read_base_type(Cursor& cursor, const TypeNames& names)
{
    if (cursor.accept_word("struct") || cursor.accept_word("union") || cursor.accept_word("enum"))
        return read_named_type(cursor, names.tags);

    const bool is_unsigned = cursor.accept_word("unsigned");
    for (const BasicName& basic : kBasicNames)
        if (cursor.accept_word(basic.name))
            return {is_unsigned ? basic.as_unsigned : basic.plain};
    // "unsigned" alone is unsigned int, and the next word is then left for the declarator, as in
    // "unsigned flags".
    return is_unsigned ? CType{BasicType::UnsignedInt} : read_named_type(cursor, names.typedefs);
}

struct Step {
    Derivation derivation;
    std::uint32_t elements = 0;
};

// Collects the derivations from the name outwards, the order in which C is read aloud.
std::string read_declarator(Cursor& cursor, std::vector<Step>& steps)
{
    std::size_t pointers = 0;
    while (cursor.accept("*"))
        ++pointers;

    const bool nested = cursor.accept("(");
    // In "(*f)()" the inner call adds its pointer before the outer one adds the function, which
    // makes f a pointer to a function.
    std::string name = nested ? read_declarator(cursor, steps) : cursor.name();
    if (nested)
        cursor.expect(")");

    for (bool call = false; (call = cursor.accept("(")) || cursor.accept("[");) {
        steps.push_back(call ? Step{Derivation::Function} : Step{Derivation::Array, cursor.expression()});
        cursor.expect(call ? ")" : "]");
    }
    // Brackets and parentheses bind tighter than "*", so the pointers come last: "*list[4]" gives
    // an array, then a pointer.
    steps.insert(steps.end(), pointers, {Derivation::Pointer});
    return name;
}

} // namespace

CoffAux CDeclaration::aux() const
{
    // Dimensions beyond those the entry has room for are dropped, but the size still counts them.
    CoffAux entry{.tag_index = type.tag_index, .size = type.bits};
    std::copy_n(type.dimensions.begin(), std::min(type.dimensions.size(), entry.dimensions.size()),
                entry.dimensions.begin());
    return entry;
}

CDeclaration read_declaration(Cursor& cursor, const TypeNames& names)
{
    CType type = read_base_type(cursor, names);
    std::vector<Step> steps;
    const std::string name = read_declarator(cursor, steps);
    if (steps.size() > kMostDerivations)
        cursor.fail("the type is too involved for a type word");

    // The derivation next to the base type goes first, because each size builds on the one inside
    // it. For "int m[2][3]" the 3 is applied before the 2, which gives six times the bits of an
    // int and the dimensions 2, 3.
    std::ranges::reverse(steps);
    for (const Step& step : steps) {
        type.word = type.word.derived(step.derivation);
        type.bits = step.derivation == Derivation::Array ? type.bits * step.elements : kScalarBits;
        if (step.derivation == Derivation::Array)
            type.dimensions.insert(type.dimensions.begin(), static_cast<std::uint16_t>(step.elements));
    }
    return {symbol_name(name), type};
}

std::string symbol_name(std::string_view c_name)
{
    return (c_name.starts_with('.') || c_name.starts_with('$') ? "" : "_") + std::string(c_name);
}

} // namespace kaldran::tools
