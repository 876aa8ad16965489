/*
 * Computes operators, conversions and steps on numbers already fetched, integers as 32-bit words
 * and floats as DspFloat. A value's op says which of the two it holds, ICON or FCON, while its
 * type gives signedness, scaling and precision; eval_convert changes both together. eval_operator
 * settles logical not and zero divisors first, then takes the float path if either operand is an
 * FCON. Integer comparisons, quotients and shifts are worked out in 64 bits, and their word
 * results are cut back to 32.
 */
#include "debugger/program/expr/eval_arithmetic.h"

#include "debugger/program/expr/type_size.h"

#include <algorithm>
#include <compare>

namespace kaldran::debugger {
namespace {

using enum TokenCode;

constexpr std::uint32_t kShiftCountMask = 0xFF;

EvalValue with_float(EvalValue number, DspFloat value)
{
    number.op = FCON;
    number.value = value.word0;
    number.extension = value.word1;
    return number;
}

bool relation_holds(TokenCode op, std::strong_ordering order)
{
    switch (op) {
    case EQ:
        return std::is_eq(order);
    case NE:
        return std::is_neq(order);
    case LT:
        return std::is_lt(order);
    case LE:
        return std::is_lteq(order);
    case GT:
        return std::is_gt(order);
    // GE, and whatever else is passed, so callers must make sure that the operator is relational.
    default:
        return std::is_gteq(order);
    }
}

// ---- Integers ----

// In 64 bits, where no quotient and no shift of a word overflows.
std::int64_t widen(std::uint32_t word, bool is_signed)
{
    return is_signed ? std::int64_t{static_cast<std::int32_t>(word)} : std::int64_t{word};
}

// Pointers and untyped words compare as addresses do.
std::strong_ordering compare_integers(const EvalValue& left, const EvalValue& right)
{
    // Signed only when both sides are: against an unsigned 1, the word 0xFFFFFFFF counts as
    // 4294967295 and is greater, not as -1 and less.
    const bool is_signed = left.type.is_signed() && right.type.is_signed();
    return widen(left.value, is_signed) <=> widen(right.value, is_signed);
}

// The distance between two pointers may be negative, although its type is unsigned.
std::uint32_t divide(TokenCode op, const EvalValue& left, const EvalValue& right)
{
    // Signed unless an operand is unsigned. PVCONV is signed in any case, so a distance of -8
    // words over elements of 4 gives -2. The divisor must not be 0, which eval_operator sees to.
    const bool is_signed = op == PVCONV || !(left.type.is_unsigned() || right.type.is_unsigned());
    const std::int64_t dividend = widen(left.value, is_signed);
    const std::int64_t divisor = widen(right.value, is_signed);
    return static_cast<std::uint32_t>(op == PERCENT ? dividend % divisor : dividend / divisor);
}

std::uint32_t shift(TokenCode op, const EvalValue& left, const EvalValue& right)
{
    // Only the low 8 bits count, capped at 32: 0x102 shifts by 2, and 40 by 32. In 64 bits a shift
    // by 32 is defined and leaves 0, or copies of the sign in a signed right shift.
    const std::uint32_t count = std::min(right.value & kShiftCountMask, kScalarBits);
    if (op == SHL)
        return static_cast<std::uint32_t>(std::uint64_t{left.value} << count);
    return static_cast<std::uint32_t>(widen(left.value, !left.type.is_unsigned()) >> count);
}

std::uint32_t integer_result(TokenCode op, const EvalValue& left, const EvalValue& right)
{
    switch (op) {
    case UMINUS:
        return 0 - left.value;
    case NOTB:
        return ~left.value;
    case PLUS:
        return left.value + right.value;
    case MINUS:
        return left.value - right.value;
    case TIMES:
    case PMCONV:
        return left.value * right.value;
    case ANDB:
        return left.value & right.value;
    case ORB:
        return left.value | right.value;
    case XORB:
        return left.value ^ right.value;
    case SHL:
    case SHR:
        return shift(op, left, right);
    default:
        return divide(op, left, right);
    }
}

std::int16_t result_page_word(std::int16_t left, std::int16_t right)
{
    // No page on either side wins. Otherwise the left page does unless it is 0, so 0 and 5 give 5,
    // while 3 and 5 give 3.
    if (left == kNoPage || right == kNoPage)
        return kNoPage;
    return left != 0 ? left : right;
}

EvalValue eval_int_op(TokenCode op, const EvalValue& left, const EvalValue& right)
{
    if (token_is(op, kRelationalClass))
        return eval_truth(relation_holds(op, compare_integers(left, right)));
    // The type comes from the left operand, so a caller has to put the one with the result's type
    // on the left.
    EvalValue result = left;
    result.op = ICON;
    result.value = integer_result(op, left, right);
    result.bits = kScalarBits;
    result.page_word = result_page_word(left.page_word, right.page_word);
    return result;
}

// ---- Floats ----

std::strong_ordering compare_floats(DspFloat left, DspFloat right)
{
    dspf_subtract(left, right);
    if (dspf_is_zero(left))
        return std::strong_ordering::equal;
    return dspf_is_negative(left) ? std::strong_ordering::less : std::strong_ordering::greater;
}

DspFloat float_operand(const EvalValue& number)
{
    DspFloat value = eval_float_of(eval_convert(number, BasicType::Double));
    if (number.type == BasicType::Float)
        dspf_single_operand(value);
    return value;
}

// A result out of range is the nearest float, as it is on the DSP.
EvalValue eval_float_op(TokenCode op, const EvalValue& left, const EvalValue& right)
{
    DspFloat value = float_operand(left);
    const DspFloat operand = float_operand(right);
    switch (op) {
    case UMINUS:
        dspf_negate(value);
        break;
    case PLUS:
        dspf_add(value, operand);
        break;
    case MINUS:
        dspf_subtract(value, operand);
        break;
    case TIMES:
        dspf_multiply(value, operand);
        break;
    case DIVIDE:
        dspf_divide(value, operand);
        break;
    default:
        return eval_truth(relation_holds(op, compare_floats(value, operand)));
    }
    if (left.type == BasicType::Float)
        dspf_single_result(value);
    // One operand may still be an integer, so the type is taken from one that is an FCON.
    return with_float(left.op == FCON ? left : right, value);
}

} // namespace

bool eval_is_true(const EvalValue& number)
{
    return number.op == FCON ? dspf_is_not_zero(eval_float_of(number)) : number.value != 0;
}

EvalValue eval_truth(bool holds)
{
    return {.op = ICON, .type = BasicType::Int, .bits = kScalarBits, .value = holds ? 1U : 0U};
}

EvalResult eval_operator(TokenCode op, const EvalValue& left, const EvalValue& right)
{
    if (op == EXCLAIM)
        return eval_truth(!eval_is_true(left));
    if ((op == DIVIDE || op == PERCENT || op == PVCONV) && !eval_is_true(right))
        return EvalStatus::InvalidArgument;
    return left.op == FCON || right.op == FCON ? eval_float_op(op, left, right) : eval_int_op(op, left, right);
}

EvalValue eval_convert(EvalValue number, CTypeWord type)
{
    const CTypeWord source = number.type;
    const bool was_float = number.op == FCON;
    number.type = type;
    if (type.is_floating()) {
        // From one floating type to another only the type changes; the words are not rounded.
        if (was_float)
            return number;
        // A pointer converts as an address: 0x80000000 is taken as 2147483648, not as a negative
        // number.
        const bool is_unsigned = source.is_unsigned() || source.is_derived();
        return with_float(number, is_unsigned ? dspf_from_ulong(number.value)
                                              : dspf_from_long(static_cast<std::int32_t>(number.value)));
    }
    if (was_float) {
        const DspFloat value = eval_float_of(number);
        number.value =
            type.is_unsigned() ? dspf_to_ulong(value) : static_cast<std::uint32_t>(dspf_to_long(value).value);
        number.extension = 0;
    }
    number.op = ICON;
    return number;
}

EvalValue eval_step(EvalValue number, int step)
{
    if (number.op == FCON) {
        DspFloat value = eval_float_of(number);
        dspf_step(value, step);
        return with_float(number, value);
    }
    // A pointer moves by whole elements: a step of -1 from 0x100 over three-word structures adds
    // 0xFFFFFFFD, which wraps to 0xFD.
    const std::uint32_t words = number.type.is_pointer() ? ctype_bits(number, number.type.target()) / kScalarBits : 1;
    number.value += static_cast<std::uint32_t>(step) * words;
    return number;
}

std::uint32_t eval_fit_width(std::uint32_t value, CTypeWord type, std::uint32_t bits)
{
    // A width of 0 means a full word here; let through, it would shift a 32-bit word by 32, which
    // is undefined.
    if (bits == 0 || bits >= kScalarBits)
        return value;
    // Shifting up drops the bits that do not fit, and shifting back down extends the sign: 12 in
    // three bits gives -4 if signed and 4 if not.
    const std::uint32_t unused = kScalarBits - bits;
    return static_cast<std::uint32_t>(widen(value << unused, type.is_signed()) >> unused);
}

} // namespace kaldran::debugger
