/*
 * Resolves the evaluator's values to places on the target, then reads or writes them. VARDATA and
 * VARADDR name a variable; locate turns them into a MEMDATA or a REGVALUE, and a read turns those
 * into the numbers ICON or FCON. A value that is already past one of these stages goes through it
 * unchanged. The type travels along and decides whether a register is accessed as 40 bits or as
 * one word. A failure at any stage comes back as an EvalStatus.
 */
#include "debugger/program/expr/eval_access.h"

#include "debugger/program/expr/eval_arithmetic.h"
#include "debugger/program/expr/operators.h"
#include "debugger/program/symbols/scope.h"
#include "debugger/target/control/frames.h"
#include "debugger/target/control/memory.h"
#include "debugger/target/control/memory_map.h"
#include "debugger/target/control/registers.h"

namespace kaldran::debugger {
namespace {

using enum TokenCode;

// ---- Where a variable is ----

bool is_register_variable(const EvalValue& value)
{
    return (value.op == VARDATA || value.op == VARADDR) && value.symbol &&
           (value.symbol->storage_class == StorageClass::Register ||
            value.symbol->storage_class == StorageClass::RegisterParameter);
}

EvalValue in_memory(EvalValue value, WordAddress address)
{
    value.op = MEMDATA;
    value.value = address.value;
    return value;
}

// A function that was called from the variable's own may have saved the register to use it itself.
EvalResult locate_register_variable(EvalValue variable)
{
    const auto frame = variable.function ? scope_frame_of_function(*variable.function) : std::nullopt;
    if (!frame)
        return EvalStatus::InvalidArgument;
    // For a register variable the symbol's value is a register row and not an address, so locate
    // must branch off to here before it uses the value as one.
    const RegisterRow row = variable.symbol->value;
    if (const std::optional<WordAddress> slot = reg_saved_slot(row, *frame)) {
        variable.bits = kScalarBits;
        return in_memory(variable, *slot);
    }
    variable.op = REGVALUE;
    variable.value = static_cast<std::uint32_t>(reg_float_view(row, variable.type));
    return variable;
}

// Turns a variable into the MEMDATA or the REGVALUE that holds it now.
EvalResult locate(const EvalValue& value)
{
    if (value.op != VARDATA && value.op != VARADDR)
        return value;
    // Without a symbol only VARADDR can be located, with the address already in its value.
    if (!value.symbol)
        return value.op == VARADDR ? EvalResult(in_memory(value, value.address())) : EvalStatus::InvalidArgument;
    if (value.symbol->storage_class == StorageClass::Typedef) {
        expr_error("Invalid use of TYPEDEF name");
        return EvalStatus::InvalidArgument;
    }
    if (is_register_variable(value))
        return locate_register_variable(value);
    if (!value.symbol->is_on_stack())
        return in_memory(value, WordAddress(value.symbol->value));
    const auto frame_pointer = value.function ? scope_frame_address(*value.function) : std::nullopt;
    if (!frame_pointer)
        return EvalStatus::InvalidArgument;
    // Here the symbol's value is an offset: 2 in a frame at 0x1000 is the word at 0x1002.
    return in_memory(value, *frame_pointer + value.symbol->value);
}

// ---- Reading ----

// A type without a size of its own still takes a word.
ValuePlace place_of(const EvalValue& object)
{
    return {.address = object.address(),
            .page = static_cast<std::uint16_t>(object.page),
            .width = object.bits != 0 ? object.bits : kScalarBits,
            .bit_offset = object.bit_offset};
}

EvalValue as_number(EvalValue object, const ExtendedWords& words)
{
    object.op = object.type.is_floating() ? FCON : ICON;
    object.value = words[0];
    object.extension = words[1];
    return object;
}

EvalResult read_register(EvalValue object)
{
    // A number from a register belongs to no page, and eval_int_op hands that mark on to the
    // integers computed from it.
    object.page_word = kNoPage;
    reg_hook_load(object.value);
    if (object.type.is_floating()) {
        if (const std::optional<ExtendedWords> words = tgt_read_register40(object.value))
            return as_number(object, *words);
    } else if (const std::optional<std::uint32_t> word = tgt_read_register(object.value)) {
        return as_number(object, {*word, 0});
    }
    return EvalStatus::TargetError;
}

EvalResult read_memory(const EvalValue& object)
{
    const ValuePlace place = place_of(object);
    // Asked first, so that an unmapped address gives InvalidAddress without any access to the
    // target.
    if (!map_is_mapped(place.address, place.page))
        return EvalStatus::InvalidAddress;
    ExtendedWords words{};
    if (!tgt_read_value(place, words, object.type))
        return EvalStatus::TargetError;
    return as_number(object, words);
}

EvalResult read(const EvalValue& object)
{
    if (object.op == REGVALUE)
        return read_register(object);
    return object.op == MEMDATA ? read_memory(object) : object;
}

EvalResult fetch_address(const EvalValue& variable)
{
    if (is_register_variable(variable))
        return EvalStatus::InvalidArgument;
    // The value of a place in memory is its address, so changing the op to ICON makes it a number.
    // A failed status is kept, as only the op is touched.
    EvalResult place = locate(variable);
    place.value.op = ICON;
    return place;
}

// ---- Writing ----

bool write_register(const EvalValue& object, const ExtendedWords& words)
{
    reg_hook_store(object.value);
    if (object.type.is_floating())
        return tgt_write_register40(object.value, words);
    return tgt_write_register(object.value, words[0]);
}

EvalResult copy_structure(const EvalValue& object, const EvalValue& source)
{
    if (object.op != MEMDATA || source.op != MEMDATA)
        return EvalStatus::InvalidArgument;
    // Copies word by word upwards, so a 96-bit structure takes three rounds. A failure midway
    // leaves the words before it written.
    for (std::uint32_t offset = 0; offset < object.bits / kScalarBits; ++offset) {
        const std::optional<std::uint32_t> word = tgt_read_word(source.address() + offset);
        if (!word || !tgt_write_word(object.address() + offset, *word))
            return EvalStatus::TargetError;
    }
    return object;
}

EvalResult write_scalar(const EvalValue& object, const EvalValue& number)
{
    // Cut to the width first, so the result shows what the object holds and not what was assigned:
    // 5 put into a signed 3-bit field gives -3.
    const ExtendedWords words = {eval_fit_width(number.value, object.type, object.bits), number.extension};
    const bool written =
        object.op == REGVALUE ? write_register(object, words) : tgt_write_value(place_of(object), words);
    return written ? EvalResult(as_number(object, words)) : EvalStatus::TargetError;
}

} // namespace

EvalResult eval_fetch(const EvalValue& value)
{
    // Comes before the test for arrays, since the address is wanted as a number here and
    // eval_address_of would give a MEMDATA.
    if (value.op == VARADDR)
        return fetch_address(value);
    if (value.type.is_array() || value.type.is_function() || value.type.is_struct_or_union())
        return eval_address_of(value);
    const EvalResult place = locate(value);
    return place ? read(place.value) : place;
}

EvalResult eval_address_of(const EvalValue& value)
{
    const EvalResult place = locate(value);
    // Tests the value as given, not the place found: a register variable whose register has been
    // saved is located as a MEMDATA, yet must still be read.
    return place && (value.op == REGVALUE || is_register_variable(value)) ? read(place.value) : place;
}

EvalResult eval_assign(const EvalValue& object, const EvalValue& value)
{
    const EvalResult place = locate(object);
    if (!place || object.type.is_array())
        return place;
    if (place.value.op != MEMDATA && place.value.op != REGVALUE)
        return EvalStatus::InvalidArgument;
    // eval_fetch leaves a structure as its place, which is the MEMDATA that copy_structure needs
    // as its source.
    return object.type.is_struct_or_union() ? copy_structure(place.value, value) : write_scalar(place.value, value);
}

} // namespace kaldran::debugger
