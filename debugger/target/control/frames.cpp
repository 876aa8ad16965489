#include "debugger/target/control/frames.h"

#include "debugger/program/symbols/lookup.h"
#include "debugger/shell_calls/shell_calls.h"
#include "debugger/target/control/host_target.h"
#include "debugger/target/control/memory.h"

#include <bit>

namespace kaldran::debugger {
namespace {

// PUSH AR3 and LDI SP,AR3.
constexpr std::uint32_t kFrameSetupLength = 2;

// Without the POPs.
constexpr std::int64_t kEpilogueLength = 4;

// The loads of the return address and of AR3.
constexpr std::int64_t kInstructionsBeforePops = 2;

// R0-R3, AR0-AR2, DP, IR0, IR1, ST, RS, RE and RC. Only an interrupt routine saves them, and it pushes them first.
constexpr std::uint32_t kScratchRegisters = 0x0E27070F;

std::uint32_t count_bits(std::uint32_t mask)
{
    return static_cast<std::uint32_t>(std::popcount(mask));
}

bool frame_is_built(const FunctionSym& function, WordAddress pc)
{
    return pc >= function.start + kFrameSetupLength;
}

// How many instructions of the epilogue have run when the PC stands at `pc`; not above 0 in the body.
std::int64_t epilogue_progress(const FunctionSym& function, WordAddress pc)
{
    return std::int64_t{pc.value} - function.end.value + count_bits(function.save_mask) + kEpilogueLength;
}

WordAddress prologue_end(const FunctionSym& function)
{
    // A function that returns a structure also pushes the address for it, as the first word of its frame.
    const std::uint32_t result_words = function.type.target().is_struct_or_union() ? 1 : 0;
    const std::uint32_t frame_adjustments = function.frame_size != result_words ? 1 : 0;
    return function.start + kFrameSetupLength + result_words + frame_adjustments + count_bits(function.save_mask);
}

std::optional<std::uint32_t> read_return_address(const CallFrame& frame, const FunctionSym& function)
{
    if (!frame_is_built(function, frame.pc)) {
        const std::optional<std::uint32_t> sp = tgt_read_register(kRowSp);
        return sp ? tgt_read_word(WordAddress(*sp) - (frame.pc == function.start ? 0 : 1)) : std::nullopt;
    }
    if (epilogue_progress(function, frame.pc) > 0)
        return tgt_read_register(kRowR1);
    return tgt_read_word(frame.frame_pointer - 1);
}

std::optional<std::uint32_t> read_caller_frame_pointer(const CallFrame& frame, const FunctionSym& function)
{
    if (!frame_is_built(function, frame.pc))
        return tgt_read_register(kRowAr3);
    if (reg_frame_is_released(function, frame.pc))
        return frame.frame_pointer.value;
    return tgt_read_word(frame.frame_pointer);
}

// In the epilogue AR3 is the caller's again, and the saved registers are popped one after the other.
std::optional<WordAddress> slot_in_epilogue(const CallFrame& frame, std::uint32_t pushed_before)
{
    const std::int64_t popped = epilogue_progress(*frame.function, frame.pc) - kInstructionsBeforePops;
    const std::int64_t above = std::int64_t{count_bits(frame.function->save_mask)} - popped - pushed_before - 1;
    return above >= 0 ? std::optional(frame.stack_pointer - static_cast<std::uint32_t>(above)) : std::nullopt;
}

WordAddress read_address(RegisterRow row)
{
    return WordAddress(tgt_read_register(row).value_or(0));
}

} // namespace

CallFrame reg_frame_start()
{
    CallFrame frame{.pc = WordAddress(read_address(kRowPc).value & kAddressMask),
                    .stack_pointer = read_address(kRowSp)};
    const FunctionSym* function = sym_function_at(frame.pc);
    if (function && !frame_is_built(*function, frame.pc))
        frame.frame_pointer = frame.stack_pointer + (frame.pc == function->start ? 1 : 0);
    else
        frame.frame_pointer = read_address(kRowAr3);

    tgt_host().pc = frame.pc;
    dbg_report_target_errors(ErrorReport::UpToFatal);
    return frame;
}

std::optional<CallFrame> reg_frame_caller(const CallFrame& frame, const FunctionSym& function)
{
    const std::optional<std::uint32_t> pc = read_return_address(frame, function);
    const std::optional<std::uint32_t> frame_pointer = pc ? read_caller_frame_pointer(frame, function) : std::nullopt;
    if (!pc || !frame_pointer)
        return std::nullopt;
    return CallFrame{nullptr, WordAddress(*pc & kAddressMask), WordAddress(*frame_pointer), frame.stack_pointer};
}

bool reg_frame_is_released(const FunctionSym& function, WordAddress pc)
{
    return epilogue_progress(function, pc) >= kInstructionsBeforePops;
}

std::optional<WordAddress> reg_saved_slot(RegisterRow row, std::size_t frame_index)
{
    const std::span<const CallFrame> stack = scope_call_stack();
    if (row >= kRowPc || frame_index > stack.size())
        return std::nullopt;

    const std::uint32_t bit = 1U << row;
    for (std::size_t index = frame_index; index-- > 0;) {
        const FunctionSym* function = stack[index].function;
        if (!function || (function->save_mask & bit) == 0)
            continue;
        if (index == 0 && tgt_host().pc < prologue_end(*function))
            return std::nullopt;
        const std::uint32_t pushed_before = count_bits(function->save_mask & (kScratchRegisters | (bit - 1)));
        if (index == 0 && reg_frame_is_released(*function, stack[index].pc))
            return slot_in_epilogue(stack[index], pushed_before);
        return stack[index].frame_pointer + function->frame_size + 1 + pushed_before;
    }
    return std::nullopt;
}

} // namespace kaldran::debugger
