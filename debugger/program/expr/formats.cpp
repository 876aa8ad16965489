/*
 * Picks a row of one format table from a value's type, its bits and the letter asked for, and
 * makes the value's text through that row. A letter is first tested against the type; it then
 * selects a kind of row, and an integer kind is widened to fit the bits. The letter for values
 * without one of their own is kept per type in a shared string, while MEMORY cells go by the fixed
 * defaults. Codes are indexes into the table, so its order, the header's constants and the
 * arithmetic on codes have to agree.
 */
#include "debugger/program/expr/formats.h"

#include "debugger/program/expr/eval_arithmetic.h"
#include "debugger/program/expr/operators.h"
#include "debugger/target/control/host_target.h"
#include "debugger/target/control/memory.h"

#include <algorithm>
#include <array>

namespace kaldran::debugger {
namespace {

struct FormatRow {
    std::string_view format;
    int width;
};

constexpr int kAnyWidth = 0xFFFF;

// clang-format off
constexpr FormatRow kFormatRows[] = {
    {"'%lc'", 3},      {"%lc", 1},
    {"%-4ld", 4},      {"%-6ld", 6},    {"%-8ld", 8},    {"%-11ld", 11},
    {"% 4ld", 4},      {"% 6ld", 6},    {"% 8ld", 8},    {"% 11ld", 11},
    {"%-4lu", 4},      {"%-6lu", 6},    {"%-8lu", 8},    {"%-11lu", 11},
    {"% 4lu", 4},      {"% 6lu", 6},    {"% 8lu", 8},    {"% 11lu", 11},
    {"0x%02lx", 4},    {"0x%04lx", 6},  {"0x%05lx", 6},  {"0x%08lx", 10},
    {"%02lx", 2},      {"%04lx", 4},    {"%05lx", 5},    {"%08lx", 8},
    {"0%03lo", 4},     {"0%06lo", 7},   {"0%07lo", 8},   {"0%011lo", 12},
    {"%03lo", 3},      {"%06lo", 6},    {"%07lo", 7},    {"%011lo", 11},
    {"%-15.7f", 15},   {"%-15.7e", 15}, {"% 15.7e", 15},
    {"%-15.7f", 15},   {"%-15.7e", 15}, {"% 15.7e", 15},
    {"\"%s\"", kAnyWidth}, {"{...}", 5}, {"[...]", 5},
};
// clang-format on
static_assert(std::size(kFormatRows) == kFormatArray + 1);

// The most bits that each of the four rows of an integer kind is meant for.
constexpr std::array<std::uint32_t, 4> kRowBits = {8, 16, 20, 32};

struct LetterCodes {
    FormatLetter letter;
    FormatCode display;
    FormatCode cell;
    std::string_view name;
};

constexpr LetterCodes kLetterCodes[] = {
    {'c', kFormatCharacter, kFormatCellCharacter, "ASCII"},
    {'d', kFormatDecimal, kFormatCellDecimal, "Decimal"},
    {'e', kFormatDoubleExponent, kFormatCellFloat, "Exponential floating point"},
    {'f', kFormatDoubleFixed, kFormatCellFloat, "Integral floating point"},
    {'o', kFormatOctal, kFormatCellOctal, "Octal"},
    {'p', kFormatHex, kFormatCellHex, "Hexadecimal"},
    {'s', kFormatString, kFormatCellCharacter, "String"},
    {'u', kFormatUnsigned, kFormatCellUnsigned, "Unsigned decimal"},
    {'x', kFormatHex, kFormatCellHex, "Hexadecimal"},
};

// Its value also serves as the index that pointers and functions share in the strings of letters,
// so it has to be that of the last letter, 16.
constexpr CTypeWord kAnyPointer = CTypeWord(BasicType::Void).pointer_to();

constexpr DataTypeName kDataTypes[] = {
    {"char", BasicType::Char},   {"uchar", BasicType::UnsignedChar},
    {"int", BasicType::Int},     {"uint", BasicType::UnsignedInt},
    {"short", BasicType::Short}, {"ushort", BasicType::UnsignedShort},
    {"long", BasicType::Long},   {"ulong", BasicType::UnsignedLong},
    {"float", BasicType::Float}, {"double", BasicType::Double},
    {"ptr", kAnyPointer},
};

// The default letter of each basic type, and then that of pointers and functions.
constexpr std::string_view kDefaultLetters = "xccdddeeccdeuuuux";

// Holds only letters that have a row in kLetterCodes: fmt_set_current stores the default in place
// of '*' and refuses kNoFormat. codes_of relies on this.
std::string current_letters(kDefaultLetters);

bool is_address(CTypeWord type)
{
    return type.is_pointer() || type.is_function();
}

std::size_t type_index(CTypeWord type)
{
    return is_address(type) ? kAnyPointer.value : static_cast<std::size_t>(type.basic());
}

// The letter must be in the table, because the result of the search is dereferenced untested. '*'
// and kNoFormat have no row, so callers replace them first.
const LetterCodes& codes_of(FormatLetter letter)
{
    return *std::ranges::find(kLetterCodes, letter, &LetterCodes::letter);
}

// Every answer contains '*', so asking for the current format suits any type. For an enumeration
// or a structure it is the only letter that does.
std::string_view suitable_letters(CTypeWord type)
{
    if (is_address(type))
        return type.is_pointer() ? "*dopsux" : "*dopux";
    if (type.is_floating())
        return "*efox";
    return type == BasicType::Void || (type.is_integral() && type != BasicType::Enum) ? "*cdoux" : "*";
}

bool is_integer_code(FormatCode code)
{
    // Relies on the integer kinds lying together, from kFormatDecimal up to the first float row.
    return code >= kFormatDecimal && code < kFormatFloatFixed;
}

FormatCode widened(FormatCode narrowest, CTypeWord type, std::uint32_t bits)
{
    if (!is_integer_code(narrowest))
        return narrowest;
    // An address gets the row for a full word whatever its bits say. The cap on the others keeps
    // the search from running past the kind's four rows.
    const std::uint32_t needed = is_address(type) ? kScalarBits : std::min(bits, kScalarBits);
    // The first row that is wide enough wins: 12 bits need the 16-bit row, so kFormatDecimal
    // becomes 2 + 1 = 3.
    return narrowest + static_cast<FormatCode>(std::ranges::lower_bound(kRowBits, needed) - kRowBits.begin());
}

// ---- Texts ----

bool is_printable(std::uint8_t character)
{
    return character >= ' ' && character <= '~';
}

char shown_character(std::uint32_t word)
{
    const auto character = static_cast<std::uint8_t>(word);
    return is_printable(character) ? static_cast<char>(character) : '.';
}

// The rows for 8 and 16 bits show only that much of a word; the signed ones do so when it is negative.
std::uint32_t shown_integer(std::uint32_t value, FormatCode code)
{
    // Every integer kind has four rows in the order of kRowBits, so the remainder gives the width:
    // code 19 is 17 past kFormatDecimal, 17 % 4 = 1, and that is 16 bits.
    const std::uint32_t bits = kRowBits[static_cast<std::size_t>(code - kFormatDecimal) % kRowBits.size()];
    if (bits > kRowBits[1])
        return value;
    if (code >= kFormatUnsigned)
        return eval_fit_width(value, BasicType::UnsignedInt, bits);
    // The sign is the top bit of the row's width, not of the word: in an 8-bit row FFh has bit 7
    // set and is fitted, while 7Fh is returned as it is.
    const bool negative = (value >> (bits - 1) & 1) != 0;
    return negative ? eval_fit_width(value, BasicType::Int, bits) : value;
}

// A string may well end where the memory does, so that error is not worth a message of its own.
bool take_memory_error()
{
    const TargetError* error = tgt_error_find(tgt_target());
    if (!error || (error->code != TargetErrorCode::MemoryAccess && error->code != TargetErrorCode::OutsideMap))
        return false;
    // Removed so that it is not reported later. An error of another kind stays in place for
    // whoever reports it.
    tgt_error_remove(tgt_target(), error);
    return true;
}

// The DSP keeps one character in each word.
std::string string_text(const EvalValue& pointer, std::size_t length)
{
    constexpr std::size_t kQuotes = 2;
    if (length <= kQuotes)
        return "";
    std::string characters;
    ValuePlace place{.address = pointer.address(), .page = static_cast<std::uint16_t>(pointer.page)};
    // The limit includes the quotes, so a length of 100 leaves room for 98 characters.
    for (; characters.size() + kQuotes < std::min(length, kMaxStringText); ++place.address) {
        std::array<std::uint32_t, 1> word{};
        const bool read = tgt_read_value(place, word, BasicType::UnsignedChar);
        // The order of the tests matters: the error is taken off even when characters have been
        // read, and then the text so far is shown. Only a failure on the first word makes the
        // address a bad one.
        if (!read && take_memory_error() && characters.empty())
            return "<Bad Address>";
        // Only the low byte is tested, so a word such as 100h ends the string too.
        if (!read || static_cast<std::uint8_t>(word[0]) == 0)
            break;
        characters += shown_character(word[0]);
    }
    return pc_format(kFormatRows[kFormatString].format, characters);
}

} // namespace

FormatLetter fmt_check_format(CTypeWord type, FormatLetter letter, bool report)
{
    if (letter == kNoFormat || suitable_letters(type).find(letter) != std::string_view::npos)
        return letter;
    if (report)
        expr_error("\rInvalid format for data type");
    return kNoFormat;
}

FormatCode fmt_pick_code(CTypeWord type, std::uint32_t bits, FormatLetter letter)
{
    letter = fmt_check_format(type, letter, false);
    if (letter == kNoFormat || letter == '*')
        letter = current_letters[type_index(type)];
    // The letter table leads to the rows for double, so a float is sent to its own rows here.
    if (type == BasicType::Float && (letter == 'e' || letter == 'f'))
        return letter == 'e' ? kFormatFloatExponent : kFormatFloatFixed;
    return widened(codes_of(letter).display, type, bits);
}

FormatCode fmt_memory_code(CTypeWord type, std::uint32_t bits, FormatLetter letter)
{
    letter = fmt_check_format(type, letter, false);
    if (letter == '*' && type.is_floating())
        return type == BasicType::Float ? kFormatCellFloat : kFormatCellDouble;
    // The type's fixed default is used, not the current letter, so fmt_set_current does not change
    // MEMORY cells.
    if (letter == '*')
        letter = kDefaultLetters[type_index(type)];
    return widened(letter == kNoFormat ? kFormatCellHex : codes_of(letter).cell, type, bits);
}

int fmt_width(FormatCode code)
{
    return kFormatRows[code].width;
}

bool fmt_is_float_code(FormatCode code)
{
    return code >= kFormatFloatFixed && code <= kFormatCellDouble;
}

std::string fmt_value_text(const EvalValue& value, FormatCode code, std::size_t length)
{
    // A char is a whole word here, so one that is no printable character shows all of its number.
    if (code == kFormatCharacter && (value.value > 0xFF || !is_printable(static_cast<std::uint8_t>(value.value)))) {
        const FormatCode number = value.type.is_signed() ? kFormatDecimal : kFormatUnsigned;
        // A value with no size recorded is treated as a whole word.
        code = widened(number, value.type, value.bits != 0 ? value.bits : kScalarBits);
    }
    // Looked up only now, because the step above may have replaced the code.
    const std::string_view format = kFormatRows[code].format;
    if (code == kFormatStructure || code == kFormatArray)
        return std::string(format);
    if (code == kFormatString)
        return string_text(value, length);
    if (fmt_is_float_code(code))
        return dspf_format(format, eval_float_of(value));
    if (is_integer_code(code))
        return pc_format(format, shown_integer(value.value, code));
    // Only the two character codes get this far, and a cell shows a dot for what cannot be
    // printed.
    return pc_format(format, shown_character(value.value));
}

std::span<const DataTypeName> fmt_data_types()
{
    return kDataTypes;
}

void fmt_set_current(CTypeWord type, FormatLetter letter)
{
    const std::size_t index = type_index(type);
    // The check reports an unsuitable letter itself. kNoFormat passes through it without a message
    // and changes nothing.
    if (fmt_check_format(type, letter) != kNoFormat)
        current_letters[index] = letter == '*' ? kDefaultLetters[index] : letter;
}

void fmt_restore_defaults()
{
    current_letters = kDefaultLetters;
}

std::string_view fmt_code_name(CTypeWord type)
{
    return codes_of(current_letters[type_index(type)]).name;
}

} // namespace kaldran::debugger
