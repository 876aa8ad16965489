// The evaluator's operations on numbers: values whose op is ICON or FCON. None of them touches the target.
#pragma once

#include "debugger/program/expr/evaluator.h"
#include "debugger/program/expr/float/dsp_float.h"

#include <cstdint>

namespace kaldran::debugger {

inline DspFloat eval_float_of(const EvalValue& number)
{
    return {number.value, number.extension};
}

// An int of 1 or 0.
EvalValue eval_truth(bool holds);

// In floating point when an operand is a float. A unary operator ignores `right`. A division by zero is an invalid
// argument.
EvalResult eval_operator(TokenCode op, const EvalValue& left, const EvalValue& right);

EvalValue eval_convert(EvalValue number, CTypeWord type);

// What "++" (1) or "--" (-1) makes of a number. A pointer moves by one element.
EvalValue eval_step(EvalValue number, int step);

// What is left of a value in a field of that many bits, extended to a word again.
std::uint32_t eval_fit_width(std::uint32_t value, CTypeWord type, std::uint32_t bits);

} // namespace kaldran::debugger
