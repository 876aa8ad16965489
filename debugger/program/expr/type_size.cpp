/*
 * Sizes of type words are worked out in bits, and element numbers are turned into addresses and
 * index lists. The dimensions come from a variable's declaration, their product is the element
 * count, and that count times the size of one element is the size of an array. Places and indexes
 * use the same flat numbering of elements, so a listing can step through an array of any shape
 * with one counter.
 */
#include "debugger/program/expr/type_size.h"

#include "debugger/program/symbols/lookup.h"
#include "platform/format.h"

#include <algorithm>
#include <limits>

namespace kaldran::debugger {
namespace {

constexpr std::uint64_t kMaxElements = std::numeric_limits<std::int32_t>::max();

// Arrays behind pointers count too, because the variable's list of dimensions is matched against
// all levels of its type.
std::size_t array_levels(CTypeWord type)
{
    std::size_t levels = 0;
    for (; type.is_derived(); type = type.target())
        levels += type.is_array() ? 1 : 0;
    return levels;
}

std::uint32_t bits_of(const VariableSym* variable, const TagSym* tag, CTypeWord type)
{
    if (type.is_array()) {
        // For a variable declared as int [2][3] the count is 6, so the result is 6 * kScalarBits.
        const std::uint32_t count = ctype_element_count(ctype_dimensions(variable, type));
        return variable ? count * bits_of(variable, tag, type.without_arrays()) : kScalarBits;
    }
    if (type.is_pointer())
        return kScalarBits;
    // What is left here is neither array nor pointer, so a function has the size of what it
    // returns.
    if (type.is_derived())
        return bits_of(variable, tag, type.target());
    if (type == BasicType::None || type == BasicType::LongDouble)
        return 0;
    return type.has_tag() && tag ? tag->size_bits : kScalarBits;
}

} // namespace

TagSym* ctype_tag(const VariableSym& variable)
{
    return variable.type.has_tag() ? sym_tag_of(variable) : nullptr;
}

std::uint32_t ctype_bits(const VariableSym* variable, CTypeWord type)
{
    return bits_of(variable, variable ? ctype_tag(*variable) : nullptr, type);
}

std::uint32_t ctype_bits(const EvalValue& origin, CTypeWord type)
{
    // The type table has no size for a long double. An array of them knows its own; behind a pointer it has two words.
    const VariableSym* variable = origin.symbol;
    if (variable && type.without_arrays() == BasicType::LongDouble && variable->type.without_arrays().is_floating()) {
        const std::uint32_t all = ctype_element_count(ctype_dimensions(variable, variable->type));
        // The size of one element is the variable's size divided by all its elements. With four
        // elements in 256 bits, a single one gives 256 / 4 * 1 = 64.
        return variable->size_bits / all * ctype_element_count(ctype_dimensions(variable, type));
    }
    return type == BasicType::LongDouble ? 2 * kScalarBits : bits_of(variable, origin.tag, type);
}

// The variable lists its dimensions outermost first, and the type has lost some of the outer ones.
Dimensions ctype_dimensions(const VariableSym* variable, CTypeWord type)
{
    const std::size_t own = array_levels(type);
    // Skips the outer levels that the type has lost. For a variable [2][3][4] and a type with two
    // levels left, the index starts at 3 - 2 = 1 and gives 3 and 4. The maximum keeps the unsigned
    // difference from wrapping when the type has more levels than the variable.
    std::size_t index = variable ? std::max(array_levels(variable->type), own) - own : 0;
    Dimensions dimensions;
    for (; type.is_array(); type = type.target(), ++index)
        dimensions.push_back(variable && index < variable->dimensions.size() ? variable->dimensions[index] : 1);
    return dimensions;
}

std::uint32_t ctype_element_count(const Dimensions& dimensions)
{
    std::uint64_t count = 1;
    // The count is capped at each step, so the next 64-bit product cannot overflow. Without
    // dimensions it stays 1.
    for (const std::uint32_t dimension : dimensions)
        count = std::min(count * dimension, kMaxElements);
    return static_cast<std::uint32_t>(count);
}

EvalValue ctype_element_place(const EvalValue& array, std::uint32_t element)
{
    EvalValue place = array;
    place.op = TokenCode::MEMDATA;
    if (array.type.is_array()) {
        place.type = array.type.without_arrays();
        place.bits = ctype_bits(array, place.type);
    }
    // Addresses count words: with elements of 2 * kScalarBits, element 3 lies 6 words on.
    place.value += place.bits / kScalarBits * element;
    return place;
}

std::vector<std::uint32_t> ctype_indexes(const Dimensions& dimensions, std::uint32_t element)
{
    std::vector<std::uint32_t> indexes(dimensions.size());
    // Works from the innermost dimension outwards. Element 5 of [2][3] gives 5 % 3 = 2, then 1 % 2
    // = 1, hence [1][2].
    for (std::size_t level = dimensions.size(); level-- > 0;) {
        indexes[level] = element % dimensions[level];
        element /= dimensions[level];
    }
    return indexes;
}

std::string ctype_index_text(const Dimensions& dimensions, std::uint32_t element)
{
    std::string text;
    for (const std::uint32_t index : ctype_indexes(dimensions, element))
        text += pc_format("[%ld]", index);
    return text;
}

} // namespace kaldran::debugger
