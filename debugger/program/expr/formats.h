// The display formats: which one a value gets, and its text in that format.
#pragma once

#include "debugger/program/expr/expr.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kaldran::debugger {

// What the user asks for: one of kFormatLetters. '*' is the current format of the value's type.
using FormatLetter = char;
constexpr FormatLetter kNoFormat = '\0';
constexpr std::string_view kFormatLetters = "*cdefopsux";

// A row of the format table. Each kind of integer has four rows, for up to 8, 16, 20 and 32 bits. The "Cell" kinds
// are those of the MEMORY window, which stand in columns and have no prefix or quotes.
using FormatCode = int;
constexpr FormatCode kFormatCharacter = 0;
constexpr FormatCode kFormatCellCharacter = 1;
constexpr FormatCode kFormatDecimal = 2;
constexpr FormatCode kFormatCellDecimal = 6;
constexpr FormatCode kFormatUnsigned = 10;
constexpr FormatCode kFormatCellUnsigned = 14;
constexpr FormatCode kFormatHex = 18;
constexpr FormatCode kFormatCellHex = 22;
constexpr FormatCode kFormatCellHexWord = 25;
constexpr FormatCode kFormatOctal = 26;
constexpr FormatCode kFormatCellOctal = 30;
constexpr FormatCode kFormatFloatFixed = 34;
constexpr FormatCode kFormatFloatExponent = 35;
constexpr FormatCode kFormatCellFloat = 36;
constexpr FormatCode kFormatDoubleFixed = 37;
constexpr FormatCode kFormatDoubleExponent = 38;
constexpr FormatCode kFormatCellDouble = 39;
constexpr FormatCode kFormatString = 40;
constexpr FormatCode kFormatStructure = 41;
constexpr FormatCode kFormatArray = 42;

// The longest text of a string, with its quotes.
constexpr std::size_t kMaxStringText = 100;

// The letter when it suits the type; else kNoFormat, after a message if `report` is set.
FormatLetter fmt_check_format(CTypeWord type, FormatLetter letter, bool report = true);

// A letter that does not suit the type counts as none.
FormatCode fmt_pick_code(CTypeWord type, std::uint32_t bits, FormatLetter letter);

// For a MEMORY cell, where no letter means hexadecimal.
FormatCode fmt_memory_code(CTypeWord type, std::uint32_t bits, FormatLetter letter);

int fmt_width(FormatCode code);
bool fmt_is_float_code(FormatCode code);

// A string is read from the target, and `length` bounds its text.
std::string fmt_value_text(const EvalValue& value, FormatCode code, std::size_t length = kMaxStringText);

// ---- The current format of each type ----

struct DataTypeName {
    std::string_view name;
    CTypeWord type;
};

std::span<const DataTypeName> fmt_data_types();

// '*' restores the type's default. A letter that does not suit the type is reported and changes nothing.
void fmt_set_current(CTypeWord type, FormatLetter letter);
void fmt_restore_defaults();

// The type's current format in words.
std::string_view fmt_code_name(CTypeWord type);

} // namespace kaldran::debugger
