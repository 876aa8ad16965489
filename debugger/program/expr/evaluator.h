// Evaluates expression trees against the target.
#pragma once

#include "debugger/program/expr/expr.h"

namespace kaldran::debugger {

enum class EvalStatus {
    Ok = 0,
    TargetError = 1,     // a read or a write failed
    InvalidArgument = 2, // a local outside the call stack, a typedef as a value, a division by zero and the like
    InvalidAddress = 5,  // a read outside the memory map
};

// After a failure the value is a 0 of type void.
struct [[nodiscard]] EvalResult {
    EvalStatus status = EvalStatus::Ok;
    EvalValue value;

    EvalResult(const EvalValue& result) : value(result) {}
    EvalResult(EvalStatus outcome) : status(outcome) {}

    explicit operator bool() const { return status == EvalStatus::Ok; }
};

enum class EvalMode {
    Effects, // assignments are made, but an object that the result only names is not read
    Value,   // an ICON or an FCON; of an array or a structure, the MEMDATA that says where it is
    Address, // an object as a MEMDATA; a register, which has no address, is read instead
};

// A failure prints nothing, short of a few misuses, and discards the target errors that it caused: the caller reports
// the status in its own words.
EvalResult eval_expression(const ExprNode& tree, EvalMode mode = EvalMode::Value);

// Whether a number counts as true. The zero of a DspFloat is not a word of 0.
bool eval_is_true(const EvalValue& number);

} // namespace kaldran::debugger
