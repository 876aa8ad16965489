/*
 * Decodes one instruction word at a time and answers two questions about it. exec_classify sorts
 * the instruction into the lists of a StepLists without reading a register, and returns the
 * address where control falls through, so it also works for code the target is not about to run.
 * exec_transfer_target reads registers and the stack as they are now, so its answer fits only an
 * instruction that is next to execute. The lists belong to the caller, and the code here only adds
 * to them.
 */
#include "debugger/target/control/classifier.h"

#include "debugger/program/symbols/lookup.h"
#include "debugger/target/control/memory.h"
#include "debugger/target/control/registers.h"
#include "hardware/decode_table.h"
#include "platform/search.h"

namespace kaldran::debugger {
namespace {

constexpr std::size_t kMaxBranchTargets = 256;
constexpr std::size_t kMaxReturnSites = 10;
constexpr std::size_t kMaxCallTargets = 100;
constexpr std::size_t kMaxIndirectCalls = 100;

// A full list drops the address without telling the caller. Duplicates are for the callers to
// filter.
void append(std::vector<WordAddress>& list, WordAddress address, std::size_t limit)
{
    if (list.size() < limit)
        list.push_back(address);
}

void exec_add_branch_target(StepLists& lists, WordAddress target)
{
    // The span is half open: with 0x100 to 0x110, a target of 0x10F is left out and 0x110 is
    // added.
    const bool inside = lists.span_start <= target && target < lists.span_end;
    if (!inside && !contains(lists.branch_targets, target))
        append(lists.branch_targets, target, kMaxBranchTargets);
}

bool has_source_lines(WordAddress address)
{
    const FunctionSym* function = sym_function_at(address, FunctionKinds::All);
    return function && function->line_count > 0 && function->has_source();
}

void exec_add_call_target(StepLists& lists, WordAddress target, DisplayMode mode)
{
    if ((mode != DISPLAY_C || has_source_lines(target)) && !contains(lists.call_targets, target))
        append(lists.call_targets, target, kMaxCallTargets);
}

void exec_add_indirect_call(StepLists& lists, WordAddress site)
{
    append(lists.indirect_call_sites, site, kMaxIndirectCalls);
}

// The site itself is recorded, because its destination comes from the stack or a register and is
// known only when the instruction runs. The list is not searched first, so classifying an address
// twice takes two places.
void exec_add_return_site(StepLists& lists, WordAddress site)
{
    append(lists.return_sites, site, kMaxReturnSites);
}

void exec_classify_cond(StepLists& lists, InstructionWord word, WordAddress address)
{
    const bool is_call = dasm_decode(word.value).mnemonic == Mnemonic::Call;
    if (word.is_relative()) {
        const WordAddress target = word.relative_target(address, dasm_is_delayed(word.value));
        // DISPLAY_ASM bypasses the source check, so a relative call is recorded whatever the
        // display mode.
        if (is_call)
            exec_add_call_target(lists, target, DISPLAY_ASM);
        else
            exec_add_branch_target(lists, target);
    } else if (is_call) {
        exec_add_indirect_call(lists, address);
    } else {
        exec_add_return_site(lists, address);
    }
}

bool is_conditional_transfer(const DasmDecodeRow& row)
{
    return row.format == DASM_CLASS_BCOND || row.format == DASM_CLASS_DBCOND;
}

WordAddress after_conditional(InstructionWord word, WordAddress address)
{
    // The instructions in the delay slots belong to the branch, so control falls through behind
    // them.
    return address + 1 + (dasm_is_delayed(word.value) ? kDelaySlots : 0);
}

TransferTarget conditional_transfer(InstructionWord word, WordAddress address)
{
    // Both members start as 0. An unconditional branch keeps that as its fall-through, and a
    // register that cannot be read gives it as the target.
    TransferTarget transfer;
    if (word.is_relative())
        transfer.target = word.relative_target(address, dasm_is_delayed(word.value));
    else
        transfer.target = WordAddress(tgt_read_register(word.operand_register()).value_or(0) & kAddressMask);
    // A decrement-and-branch falls through when its counter runs out, whatever its condition.
    if (word.condition() != kConditionAlways || dasm_decode(word.value).format == DASM_CLASS_DBCOND)
        transfer.fall_through = after_conditional(word, address);
    return transfer;
}

TransferTarget return_transfer(WordAddress address)
{
    // The return address is the word that SP points at, which holds only until the instruction
    // pops it. When either read fails the target is 0, but the fall-through is still given.
    const std::optional<std::uint32_t> sp = tgt_read_register(kRowSp);
    const std::optional<std::uint32_t> target = sp ? tgt_read_word(WordAddress(*sp)) : std::nullopt;
    return {WordAddress(target.value_or(0) & kAddressMask), address + 1};
}

} // namespace

std::optional<WordAddress> exec_classify(StepLists& lists, WordAddress address, DisplayMode mode)
{
    const std::optional<std::uint32_t> value = tgt_read_word(address);
    if (!value) {
        cmd_print(ERROR_MSG, "\rCannot step");
        return std::nullopt;
    }

    const InstructionWord word{*value};
    const DasmDecodeRow& row = dasm_decode(word.value);
    if (is_conditional_transfer(row)) {
        exec_classify_cond(lists, word, address);
        return after_conditional(word, address);
    }
    if (row.mnemonic == Mnemonic::Br)
        exec_add_branch_target(lists, word.long_target());
    else if (row.mnemonic == Mnemonic::Call)
        exec_add_call_target(lists, word.long_target(), mode);
    else if (row.format == DASM_CLASS_RETCOND)
        exec_add_return_site(lists, address);
    return address + 1;
}

bool exec_is_return_site(const StepLists& lists, WordAddress address)
{
    return contains(lists.return_sites, address);
}

bool exec_is_indirect_call_site(const StepLists& lists, WordAddress address)
{
    return contains(lists.indirect_call_sites, address);
}

std::optional<TransferTarget> exec_transfer_target(WordAddress address)
{
    const std::optional<std::uint32_t> value = tgt_read_word(address);
    if (!value)
        return std::nullopt;

    TransferTarget transfer;
    if (const DasmDecodeRow& row = dasm_decode(*value); is_conditional_transfer(row))
        transfer = conditional_transfer({*value}, address);
    else if (row.format == DASM_CLASS_RETCOND)
        transfer = return_transfer(address);

    // An instruction of any other format arrives here with both members 0. A conditional branch
    // whose register could not be read still passes, by its fall-through.
    if (transfer.target == WordAddress() && transfer.fall_through == WordAddress())
        return std::nullopt;
    return transfer;
}

} // namespace kaldran::debugger
