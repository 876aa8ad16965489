/*
 * A screen field is kept in step with the expression it shows. Setting it up chooses the format
 * and the way of editing, forgets the last value and does a first refresh. A refresh evaluates the
 * expression, compares the words with those of the last time and rebuilds the text when it may
 * differ. The colour carries state between refreshes: it marks a fresh change or a failed read,
 * and the result tells the caller whether to redraw.
 */
#include "debugger/program/expr/value_field.h"

#include "debugger/program/expr/evaluator.h"
#include "debugger/program/expr/float/dsp_float.h"
#include "debugger/program/expr/value_printer.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

constexpr int kValueFieldWidth = 15;

using ValueWords = std::array<std::uint32_t, 2>;

std::string cut_to_field(const TextField& field, std::string text)
{
    // The minimum makes this cut only; short text is not padded.
    text.resize(std::min(text.size(), static_cast<std::size_t>(field.value_width)));
    return text;
}

std::string value_text(const TextField& field, const EvalValue& value)
{
    const std::string name(ctype_constant_name(*field.subject, value.value));
    // A value that has a constant's name shows that name instead of the number.
    return cut_to_field(field, name.empty() ? fmt_value_text(value, field.format_code, field.value_width) : name);
}

// A value that cannot be read shows as zero.
std::string unreadable_text(const TextField& field)
{
    if (field.format_code == kFormatString)
        return cut_to_field(field, "<Bad Address>");
    // A float format needs the word that encodes a zero float, which is taken from a default
    // DspFloat.
    const EvalValue zero{.value = fmt_is_float_code(field.format_code) ? DspFloat{}.word0 : 0};
    return cut_to_field(field, fmt_value_text(zero, field.format_code));
}

bool set_color(TextField& field, ScreenElement color)
{
    return std::exchange(field.value_color, color) != color;
}

// The last text stays while the failure may pass: a local out of scope, or a target that does not answer.
void show_failure(TextField& field, EvalStatus status)
{
    if (!field.last_value || status == EvalStatus::InvalidAddress) {
        field.value = unreadable_text(field);
        // From now on the field has a last value, so later failures that may pass leave this text
        // alone.
        field.last_value = ValueWords{};
    }
    field.value_color = FIELD_ERROR;
}

} // namespace

EditClass fmt_edit_class(FormatCode code)
{
    // These ranges rely on the order of the format codes: hexadecimal ones, then octal ones, then
    // kFormatFloatFixed.
    if (code >= kFormatHex && code < kFormatOctal)
        return EditClass::Hexadecimal;
    if (code >= kFormatOctal && code < kFormatFloatFixed)
        return EditClass::Octal;
    return code == kFormatCellCharacter ? EditClass::Character : EditClass::Text;
}

void ctype_init_field(TextField& field, CTypeWord type, FormatLetter letter)
{
    const bool is_aggregate = type.is_array() || type.is_struct_or_union();
    if (is_aggregate)
        field.format_code = type.is_array() ? kFormatArray : kFormatStructure;
    else
        field.format_code = fmt_pick_code(type, field.subject->bits, letter);
    field.edit_class = is_aggregate || type.is_function() ? EditClass::None : fmt_edit_class(field.format_code);
    field.value_width = kValueFieldWidth;
    // Must precede the refresh, so that the first value counts as new and is not highlighted.
    field.last_value.reset();
    ctype_refresh_field(field);
}

bool ctype_refresh_field(TextField& field)
{
    if (!field.subject)
        return false;
    const EvalResult result = eval_expression(*field.subject);
    if (!result) {
        show_failure(field, result.status);
        return true;
    }

    // The same words give the same text, unless they point to a string or were never really read.
    const ValueWords words = {result.value.value, result.value.extension};
    const std::optional<ValueWords> before = std::exchange(field.last_value, words);
    // After an error the text is rebuilt even for equal words, as it may stand for a value that
    // was never read.
    if (before == words && field.format_code != kFormatString && field.value_color != FIELD_ERROR)
        return set_color(field, FIELD_TEXT);
    const std::string old_text = std::exchange(field.value, value_text(field, result.value));
    if (before == words && old_text == field.value)
        return set_color(field, FIELD_TEXT);
    // Readings of 5, 6 and 6 show the first plainly, highlight the second and return the third to
    // FIELD_TEXT.
    field.value_color = before ? FIELD_HILITE : FIELD_TEXT;
    return true;
}

} // namespace kaldran::debugger
