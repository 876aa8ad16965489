// Each form of instruction is a template over the operation that it carries out.
#include "simulator/processor/addressing.h"
#include "simulator/processor/float_operations.h"
#include "simulator/processor/instructions.h"
#include "simulator/processor/integer_operations.h"

namespace kaldran::sim {
namespace {

// A result changes the flags only when it goes to R0-R7.
template <typename Value>
void deliver(const Core& core, unsigned destination, Outcome<Value> outcome)
{
    core.set(destination, outcome.value);
    if (destination <= kRegR7)
        outcome.flags.apply(core.reg(kRegSt));
}

template <typename Value>
Operands<Value> two_operands(const Core& core, InstructionWord word)
{
    return {core.get<Value>(word.main_register()), general_operand<Value>(core, word), core.reg(kRegSt)};
}

// A register source is read before an indirect one updates its auxiliary register.
template <typename Value>
Operands<Value> three_operands(const Core& core, InstructionWord word)
{
    Operands<Value> in{core.get<Value>(word.high_register()), core.get<Value>(word.low_register()), core.reg(kRegSt)};
    if (word.high_source_is_indirect() && word.low_source_is_indirect()) {
        const AddressPair addresses = indirect_addresses(core, word);
        in.left = core.load<Value>(addresses.high);
        in.right = core.load<Value>(addresses.low);
    } else if (word.high_source_is_indirect()) {
        in.left = core.load<Value>(indirect_address(core, word.high_indirect()));
    } else if (word.low_source_is_indirect()) {
        in.right = core.load<Value>(indirect_address(core, word.low_indirect()));
    }
    return in;
}

template <auto operation>
[[gnu::flatten]] void compute(Core& core, InstructionWord word)
{
    deliver(core, word.main_register(), operation(two_operands<SourceOf<operation>>(core, word)));
}

template <auto operation>
[[gnu::flatten]] void compute3(Core& core, InstructionWord word)
{
    deliver(core, word.main_register(), operation(three_operands<SourceOf<operation>>(core, word)));
}

template <auto operation>
[[gnu::flatten]] void compare(Core& core, InstructionWord word)
{
    operation(two_operands<SourceOf<operation>>(core, word)).flags.apply(core.reg(kRegSt));
}

template <auto operation>
[[gnu::flatten]] void compare3(Core& core, InstructionWord word)
{
    operation(three_operands<SourceOf<operation>>(core, word)).flags.apply(core.reg(kRegSt));
}

// The operand is fetched, and its auxiliary register updated, whether or not the condition holds.
template <auto load>
[[gnu::flatten]] void load_if(Core& core, InstructionWord word)
{
    const auto operands = two_operands<SourceOf<load>>(core, word);
    if (core.condition_holds(word.load_condition()))
        core.set(word.main_register(), load(operands).value);
}

template <typename Value>
[[gnu::flatten]] void store(Core& core, InstructionWord word)
{
    const auto value = core.get<Value>(word.main_register());
    core.store(operand_address(core, word), value);
}

template <Handler access, bool locks>
void interlocked(Core& core, InstructionWord word)
{
    access(core, word);
    core.state.signals.memory_lock = locks;
}

template <typename Value>
void push(Core& core, InstructionWord word)
{
    core.push(core.get<Value>(word.main_register()));
}

template <auto load>
void pop(Core& core, InstructionWord word)
{
    deliver(core, word.main_register(), load({.right = core.pop<SourceOf<load>>()}));
}

template <typename Value>
void load_and_load(Core& core, InstructionWord word)
{
    const AddressPair addresses = indirect_addresses(core, word);
    core.set(word.parallel_register_b(), core.load<Value>(addresses.high));
    core.set(word.parallel_register_a(), core.load<Value>(addresses.low));
}

template <typename Value>
void store_and_store(Core& core, InstructionWord word)
{
    const AddressPair addresses = indirect_addresses(core, word);
    core.store(addresses.high, core.get<Value>(word.parallel_register_c()));
    core.store(addresses.low, core.get<Value>(word.parallel_register_a()));
}

template <typename Value>
void load_and_store(Core& core, InstructionWord word)
{
    const AddressPair addresses = indirect_addresses(core, word);
    const auto loaded = core.load<Value>(addresses.low);
    core.store(addresses.high, core.get<Value>(word.parallel_register_c()));
    core.set(word.parallel_register_a(), loaded);
}

// The source in memory is the only one of an operation with one, and the left one of an operation with two.
template <auto operation, int sources>
void compute_and_store(Core& core, InstructionWord word)
{
    using Source = SourceOf<operation>;
    const AddressPair addresses = indirect_addresses(core, word);
    const Operands<Source> in{core.load<Source>(addresses.low), core.get<Source>(word.parallel_register_b()),
                              core.reg(kRegSt)};
    core.store(addresses.high, core.get<ResultOf<operation>>(word.parallel_register_c()));
    deliver(core, word.parallel_register_a(), operation(sources == 1 ? in.swapped() : in));
}

template <auto multiply, auto accumulate>
[[gnu::flatten]] void multiply_and_accumulate(Core& core, InstructionWord word)
{
    using Source = SourceOf<multiply>;
    const AddressPair addresses = indirect_addresses(core, word);
    const auto high = core.load<Source>(addresses.high);
    const auto low = core.load<Source>(addresses.low);
    const auto b = core.get<Source>(word.parallel_register_b());
    const auto c = core.get<Source>(word.parallel_register_c());

    const auto finish = [&core, word](Source factor, Source other_factor, Source left, Source right) {
        std::uint32_t& status = core.reg(kRegSt);
        const auto product = multiply({factor, other_factor, status});
        const auto total = accumulate({left, right, status});
        core.set(word.multiply_destination(), product.value);
        core.set(word.add_destination(), total.value);
        const std::uint32_t raised = (product.flags.raised | total.flags.raised) & (kOverflowFlags | kUnderflowFlags);
        FlagChange{kResultFlags, raised}.apply(status);
    };
    switch (word.multiply_pattern()) {
    case 0:
        return finish(high, low, b, c);
    case 1:
        return finish(high, b, low, c);
    case 2:
        return finish(b, c, high, low);
    default:
        return finish(b, high, c, low);
    }
}

// A filter spends its time in MPYF3 *ARm++%,*ARn++%,Rx || ADDF3 Ra,Rb,Ry. With the pattern and both modes known, the
// compiler drops all the other cases from the handler.
constexpr std::uint32_t kPatternAndModes = 0x0300F8F8;
constexpr std::uint32_t kFilterTapFields = kIndirectPostIncrementCircular << 11 | kIndirectPostIncrementCircular << 3;
constexpr Handler kSumOfProducts = multiply_and_accumulate<floating::multiply, floating::add>;

[[gnu::flatten]] void filter_tap(Core& core, InstructionWord word)
{
    kSumOfProducts(core, {(word.value & ~kPatternAndModes) | kFilterTapFields});
}

using enum Mnemonic;
using Integer = std::uint32_t;

constexpr HandlerEntry kEntries[] = {
    {DASM_CLASS_LDI, Ldi, compute<integer::load>},
    {DASM_CLASS_LDI_COND, Ldi, load_if<integer::load>},
    {DASM_CLASS_INT2, Ldii, interlocked<compute<integer::load>, true>},
    {DASM_CLASS_INT2, Absi, compute<integer::absolute>},
    {DASM_CLASS_INT2, Addc, compute<integer::add_with_carry>},
    {DASM_CLASS_INT2, Addi, compute<integer::add>},
    {DASM_CLASS_INT2, And, compute<integer::bit_and>},
    {DASM_CLASS_INT2, Andn, compute<integer::bit_and_not>},
    {DASM_CLASS_INT2, Ash, compute<integer::shift_arithmetic>},
    {DASM_CLASS_INT2, Cmpi, compare<integer::subtract>},
    {DASM_CLASS_INT2, Float, compute<floating::from_integer>},
    {DASM_CLASS_INT2, Lsh, compute<integer::shift_logical>},
    {DASM_CLASS_INT2, Mpyi, compute<integer::multiply>},
    {DASM_CLASS_INT2, Negb, compute<integer::negate_with_borrow>},
    {DASM_CLASS_INT2, Negi, compute<integer::negate>},
    {DASM_CLASS_INT2, Not, compute<integer::bit_not>},
    {DASM_CLASS_INT2, Or, compute<integer::bit_or>},
    {DASM_CLASS_INT2, Subb, compute<integer::subtract_with_borrow>},
    {DASM_CLASS_INT2, Subc, compute<integer::subtract_conditionally>},
    {DASM_CLASS_INT2, Subi, compute<integer::subtract>},
    {DASM_CLASS_INT2, Subrb, compute<integer::subtract_reversed_with_borrow>},
    {DASM_CLASS_INT2, Subri, compute<integer::subtract_reversed>},
    {DASM_CLASS_INT2, Tstb, compare<integer::bit_and>},
    {DASM_CLASS_INT2, Xor, compute<integer::bit_xor>},
    {DASM_CLASS_ROTATE, Rol, compute<integer::rotate_left>},
    {DASM_CLASS_ROTATE, Rolc, compute<integer::rotate_left_through_carry>},
    {DASM_CLASS_ROTATE, Ror, compute<integer::rotate_right>},
    {DASM_CLASS_ROTATE, Rorc, compute<integer::rotate_right_through_carry>},

    {DASM_CLASS_FLT2, Ldf, compute<floating::load>},
    {DASM_CLASS_LDF_COND, Ldf, load_if<floating::load>},
    {DASM_CLASS_FLT2, Ldfi, interlocked<compute<floating::load>, true>},
    {DASM_CLASS_FLT2, Absf, compute<floating::absolute>},
    {DASM_CLASS_FLT2, Addf, compute<floating::add>},
    {DASM_CLASS_FLT2, Cmpf, compare<floating::subtract>},
    {DASM_CLASS_FLT2, Fix, compute<floating::to_integer>},
    {DASM_CLASS_FLT2, Lde, compute<floating::load_exponent>},
    {DASM_CLASS_FLT2, Ldm, compute<floating::load_mantissa>},
    {DASM_CLASS_FLT2, Mpyf, compute<floating::multiply>},
    {DASM_CLASS_FLT2, Negf, compute<floating::negate>},
    {DASM_CLASS_FLT2, Norm, compute<floating::normalise>},
    {DASM_CLASS_FLT2, Rnd, compute<floating::round>},
    {DASM_CLASS_FLT2, Subf, compute<floating::subtract>},
    {DASM_CLASS_FLT2, Subrf, compute<floating::subtract_reversed>},

    {DASM_CLASS_STORE, Sti, store<Integer>},
    {DASM_CLASS_STORE, Stf, store<ExtendedFloat>},
    {DASM_CLASS_STORE, Stii, interlocked<store<Integer>, false>},
    {DASM_CLASS_STORE, Stfi, interlocked<store<ExtendedFloat>, false>},
    {DASM_CLASS_STACK, Push, push<Integer>},
    {DASM_CLASS_STACK, Pushf, push<ExtendedFloat>},
    {DASM_CLASS_STACK, Pop, pop<integer::load>},
    {DASM_CLASS_STACK, Popf, pop<floating::load>},

    {DASM_CLASS_ARITH3, Addc3, compute3<integer::add_with_carry>},
    {DASM_CLASS_ARITH3, Addf3, compute3<floating::add>},
    {DASM_CLASS_ARITH3, Addi3, compute3<integer::add>},
    {DASM_CLASS_ARITH3, And3, compute3<integer::bit_and>},
    {DASM_CLASS_ARITH3, Andn3, compute3<integer::bit_and_not>},
    {DASM_CLASS_ARITH3, Ash3, compute3<integer::shift_arithmetic>},
    {DASM_CLASS_ARITH3, Lsh3, compute3<integer::shift_logical>},
    {DASM_CLASS_ARITH3, Mpyf3, compute3<floating::multiply>},
    {DASM_CLASS_ARITH3, Mpyi3, compute3<integer::multiply>},
    {DASM_CLASS_ARITH3, Or3, compute3<integer::bit_or>},
    {DASM_CLASS_ARITH3, Subb3, compute3<integer::subtract_with_borrow>},
    {DASM_CLASS_ARITH3, Subf3, compute3<floating::subtract>},
    {DASM_CLASS_ARITH3, Subi3, compute3<integer::subtract>},
    {DASM_CLASS_ARITH3, Xor3, compute3<integer::bit_xor>},
    {DASM_CLASS_CMP3, Cmpf3, compare3<floating::subtract>},
    {DASM_CLASS_CMP3, Cmpi3, compare3<integer::subtract>},
    {DASM_CLASS_CMP3, Tstb3, compare3<integer::bit_and>},

    {DASM_CLASS_MPY_ADDSUB, Mpyf3, multiply_and_accumulate<floating::multiply, floating::add>, Addf3},
    {DASM_CLASS_MPY_ADDSUB, Mpyf3, multiply_and_accumulate<floating::multiply, floating::subtract>, Subf3},
    {DASM_CLASS_MPY_ADDSUB, Mpyi3, multiply_and_accumulate<integer::multiply, integer::add>, Addi3},
    {DASM_CLASS_MPY_ADDSUB, Mpyi3, multiply_and_accumulate<integer::multiply, integer::subtract>, Subi3},
    {DASM_CLASS_LD_LD, Ldf, load_and_load<ExtendedFloat>},
    {DASM_CLASS_LD_LD, Ldi, load_and_load<Integer>},
    {DASM_CLASS_ST_ST, Stf, store_and_store<ExtendedFloat>},
    {DASM_CLASS_ST_ST, Sti, store_and_store<Integer>},
    {DASM_CLASS_LD_ST, Ldf, load_and_store<ExtendedFloat>},
    {DASM_CLASS_LD_ST, Ldi, load_and_store<Integer>},
    {DASM_CLASS_UNARY_ST, Absf, compute_and_store<floating::absolute, 1>},
    {DASM_CLASS_UNARY_ST, Absi, compute_and_store<integer::absolute, 1>},
    {DASM_CLASS_UNARY_ST, Fix, compute_and_store<floating::to_integer, 1>},
    {DASM_CLASS_UNARY_ST, Float, compute_and_store<floating::from_integer, 1>},
    {DASM_CLASS_UNARY_ST, Negf, compute_and_store<floating::negate, 1>},
    {DASM_CLASS_UNARY_ST, Negi, compute_and_store<integer::negate, 1>},
    {DASM_CLASS_UNARY_ST, Not, compute_and_store<integer::bit_not, 1>},
    {DASM_CLASS_ARITH3_ST, Addf3, compute_and_store<floating::add, 2>},
    {DASM_CLASS_ARITH3_ST, Addi3, compute_and_store<integer::add, 2>},
    {DASM_CLASS_ARITH3_ST, And3, compute_and_store<integer::bit_and, 2>},
    {DASM_CLASS_ARITH3_ST, Mpyf3, compute_and_store<floating::multiply, 2>},
    {DASM_CLASS_ARITH3_ST, Mpyi3, compute_and_store<integer::multiply, 2>},
    {DASM_CLASS_ARITH3_ST, Or3, compute_and_store<integer::bit_or, 2>},
    {DASM_CLASS_ARITH3_ST, Xor3, compute_and_store<integer::bit_xor, 2>},
    {DASM_CLASS_PAR_SHIFT_ST, Ash3, compute_and_store<integer::shift_arithmetic, 2>},
    {DASM_CLASS_PAR_SHIFT_ST, Lsh3, compute_and_store<integer::shift_logical, 2>},
    {DASM_CLASS_PAR_SHIFT_ST, Subf3, compute_and_store<floating::subtract, 2>},
    {DASM_CLASS_PAR_SHIFT_ST, Subi3, compute_and_store<integer::subtract, 2>},
};

constexpr HandlerTable kHandlers = handlers_by_row(kEntries);

} // namespace

Handler data_handler(InstructionWord word)
{
    const Handler handler = kHandlers[word.decode_index()];
    return handler == kSumOfProducts && (word.value & kPatternAndModes) == kFilterTapFields ? filter_tap : handler;
}

} // namespace kaldran::sim
