// The evaluator's access to objects: finding a variable in memory or in a register, reading it, and writing it.
#pragma once

#include "debugger/program/expr/evaluator.h"

namespace kaldran::debugger {

// The number that the value stands for. An array, a structure or a function gives its place instead.
EvalResult eval_fetch(const EvalValue& value);

// An object's place as a MEMDATA. What is kept in a register is read instead, and a number stays as it is.
EvalResult eval_address_of(const EvalValue& value);

// Stores a fetched value of the object's type, and gives what the object then holds.
EvalResult eval_assign(const EvalValue& object, const EvalValue& value);

} // namespace kaldran::debugger
