// The instructions that steer the program, and the cycles that instructions take.
#include "simulator/processor/addressing.h"
#include "simulator/processor/instructions.h"

namespace kaldran::sim {
namespace {

// A transfer that is not delayed empties the pipeline.
constexpr std::uint32_t kTransferCycles = 4;
// Also charged for a trap, and whether or not the condition holds, since instruction_cycles sees
// only the instruction word.
constexpr std::uint32_t kConditionalCallCycles = 5;

// The program counter has already moved past the branch, so it is the first delay slot. A delayed
// branch is recorded even when it is not taken, with its outcome settled now, so that the
// instructions in the slots cannot alter it.
void branch(const Core& core, std::uint32_t target, bool taken, bool delayed)
{
    if (delayed)
        core.state.delayed = {.pending = true, .taken = taken, .first_slot = core.reg(kRegPc), .target = target};
    else if (taken)
        core.jump(target);
}

void call(const Core& core, std::uint32_t target)
{
    // The program counter is already past the call and so is the return address. The target was
    // worked out by the caller before this push, which matters if it came from the stack pointer.
    core.push(core.reg(kRegPc));
    core.jump(target);
}

std::uint32_t conditional_target(const Core& core, InstructionWord word, bool delayed)
{
    if (!word.is_relative())
        return core.reg(word.operand_register());
    // The displacement counts from the branch itself, which is one word behind the program counter
    // by now.
    return word.relative_target(WordAddress(core.reg(kRegPc) - 1), delayed).value;
}

void branch_long(Core& core, InstructionWord word)
{
    branch(core, word.long_target().value, true, word.is_long_delayed());
}

void branch_if(Core& core, InstructionWord word)
{
    const bool delayed = word.is_delayed();
    branch(core, conditional_target(core, word, delayed), core.condition_holds(word.condition()), delayed);
}

void decrement_and_branch_if(Core& core, InstructionWord word)
{
    // The target is read before the counter changes, as both may be the same register.
    const std::uint32_t target = conditional_target(core, word, word.is_delayed());
    std::uint32_t& counter = core.reg(kRegAr0 + word.loop_auxiliary());
    counter = with_address(counter, counter - 1);
    // The counter is a signed 24-bit number, and it is decremented even if the condition fails.
    // Starting from 2 it becomes 1 and 0, which branch, and then FFFFFFh, which is -1 and falls
    // through; a loop body that ends here thus runs three times.
    branch(core, target, sign_extend_24(counter) >= 0 && core.condition_holds(word.condition()), word.is_delayed());
}

void call_long(Core& core, InstructionWord word)
{
    call(core, word.long_target().value);
}

void call_if(Core& core, InstructionWord word)
{
    if (core.condition_holds(word.condition()))
        call(core, conditional_target(core, word, false));
}

void trap_if(Core& core, InstructionWord word)
{
    if (core.condition_holds(word.condition()))
        core.call_vector(kTrapVectors + word.trap_number());
}

template <std::uint32_t raised_status>
void return_if(Core& core, InstructionWord word)
{
    if (!core.condition_holds(word.condition()))
        return;
    // The status is raised only after the return address is popped, and a failed condition leaves
    // the stack and the status alone. With 0 for raised_status the status is unchanged.
    core.jump(core.pop());
    core.reg(kRegSt) |= raised_status;
}

void begin_repeat(const Core& core, std::uint32_t end, bool single)
{
    // The program counter stands at the word after the repeat instruction, which is where the
    // block begins. The count is not set here: repeat_single loads it beforehand, and repeat_block
    // uses what the program left in the register.
    core.reg(kRegRs) = core.reg(kRegPc);
    core.reg(kRegRe) = end;
    core.reg(kRegSt) |= kStRepeatMode;
    core.state.repeating_single = single;
}

void repeat_block(Core& core, InstructionWord word)
{
    begin_repeat(core, word.long_target().value, false);
}

void repeat_single(Core& core, InstructionWord word)
{
    // The operand is fetched before begin_repeat, which overwrites registers that may themselves
    // be the operand. Start and end are then the same address, a block of one word.
    core.reg(kRegRc) = general_operand<std::uint32_t>(core, word);
    begin_repeat(core, core.reg(kRegPc), true);
}

void idle(Core& core, InstructionWord)
{
    core.reg(kRegSt) |= kStInterruptsEnabled;
    core.pause = Pause::Idle;
}

void stop_for_emulator(Core& core, InstructionWord)
{
    core.pause = Pause::Breakpoint;
}

void update_auxiliary(Core& core, InstructionWord word)
{
    // The operand's address is worked out only for its effect on the auxiliary register; nothing
    // is loaded from it.
    if (word.operand_mode() == OperandMode::Indirect)
        resolve(core, word.indirect()).update(core);
}

void acknowledge(Core& core, InstructionWord word)
{
    update_auxiliary(core, word);
    core.state.signals.acknowledged = true;
}

void release_memory_lock(Core& core, InstructionWord)
{
    core.state.signals.memory_lock = false;
}

using enum Mnemonic;

// An entry is found by its format and mnemonic together, as a mnemonic such as Call occurs in two
// formats with different handlers.
constexpr HandlerEntry kEntries[] = {
    {DASM_CLASS_LONG, Br, branch_long},
    {DASM_CLASS_BCOND, B, branch_if},
    {DASM_CLASS_DBCOND, Db, decrement_and_branch_if},
    {DASM_CLASS_LONG, Call, call_long},
    {DASM_CLASS_BCOND, Call, call_if},
    {DASM_CLASS_TRAP, Trap, trap_if},
    {DASM_CLASS_RETCOND, Rets, return_if<0>},
    {DASM_CLASS_RETCOND, Reti, return_if<kStInterruptsEnabled>},
    {DASM_CLASS_LONG, Rptb, repeat_block},
    {DASM_CLASS_RPTS, Rpts, repeat_single},
    {DASM_CLASS_IDLE, Idle, idle},
    {DASM_CLASS_NOP, Swi, stop_for_emulator},
    {DASM_CLASS_NOP, Nop, update_auxiliary},
    {DASM_CLASS_IACK, Iack, acknowledge},
    {DASM_CLASS_IDLE, Sigi, release_memory_lock},
};

constexpr HandlerTable kHandlers = handlers_by_row(kEntries);

} // namespace

Handler control_handler(InstructionWord word)
{
    return kHandlers[word.decode_index()];
}

std::uint32_t instruction_cycles(InstructionWord word)
{
    const DasmDecodeRow& row = dasm_decode(word.value);
    switch (row.mnemonic) {
    case Br:
        return word.is_long_delayed() ? 1 : kTransferCycles;
    case B:
    case Db:
        return word.is_delayed() ? 1 : kTransferCycles;
    case Call:
        return row.format == DASM_CLASS_LONG ? kTransferCycles : kConditionalCallCycles;
    case Trap:
        return kConditionalCallCycles;
    case Rets:
    case Reti:
    case Rptb:
    case Rpts:
        return kTransferCycles;
    case Swi:
        return 0;
    default:
        return 1;
    }
}

// Tells whether the DSP would stay on the instruction at the program counter. That instruction has
// not been fetched for execution yet, so its address is the program counter itself and not one
// less, as in the handlers. Delayed branches do not count, because the words in their slots would
// run too, and neither does a decrementing branch, whose counter changes. A conditional branch to
// itself alters no flags, so a condition that holds now still holds on the next pass.
bool branches_to_itself(const Core& core)
{
    const WordAddress address(core.reg(kRegPc) & kAddressMask);
    const InstructionWord word{core.load(address.value)};
    const Handler handler = control_handler(word);
    if (handler == branch_long)
        return !word.is_long_delayed() && word.long_target() == address;
    return handler == branch_if && word.is_relative() && !word.is_delayed() &&
           word.relative_target(address, false) == address && dasm_is_instruction(word.value) &&
           core.condition_holds(word.condition());
}

} // namespace kaldran::sim
