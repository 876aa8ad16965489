// Breakpoints: trap words written over instructions, and stepping on from one.
#include "debugger/target/emulation/handlers.h"

namespace kaldran::debugger {
namespace {

TargetRequest program_word(WordAddress address, std::uint32_t& word)
{
    return {.address = address, .length = kWordBits, .attribute = kAttrText, .buffer = {&word, 1}};
}

std::optional<std::uint32_t> read_instruction(EmuState& emu, WordAddress address)
{
    std::uint32_t word = 0;
    TargetRequest request = program_word(address, word);
    return emu_read_mem(emu, EMU_READ_MEM, request) ? std::optional(word) : std::nullopt;
}

bool not_verified(EmuState& emu, WordAddress address)
{
    return emu_set_error(emu, TargetErrorCode::TrapNotVerified, TGT_ERRC_BREAKPOINT, address.value);
}

// Read-only memory and missing memory take a write without complaint, so the word is read back.
std::optional<std::uint32_t> replace_instruction(EmuState& emu, WordAddress address,
                                                 std::optional<std::uint32_t> expected, std::uint32_t word)
{
    const auto swap = emu_swap_instruction(emu, address, expected, word);
    if (swap && swap->replaced)
        return swap->found;
    not_verified(emu, address);
    return std::nullopt;
}

bool skip_program_trap(EmuState& emu)
{
    const auto pc = emu_get_register(emu, kScanPc);
    const auto word = pc ? read_instruction(emu, WordAddress(*pc)) : std::nullopt;
    if (!pc || !word)
        return false;
    return *word != TRAP_WORD || emu_put_register(emu, kScanPc, *pc + 1);
}

} // namespace

bool emu_plant_bp(EmuState& emu, EmuCode /*code*/, TargetRequest& request)
{
    if (request.attribute != TGT_BP_SOFTWARE)
        return true;
    if (request.buffer.empty())
        return not_verified(emu, request.address);
    const auto instruction = replace_instruction(emu, request.address, std::nullopt, TRAP_WORD);
    if (instruction)
        request.buffer[0] = *instruction;
    return instruction.has_value();
}

// Clearing IDL ends the trap stop. Before a trap word is taken out, it is cleared in the image from which the accesses
// to the instruction start, so that it reaches the processor with the first of them.
bool emu_remove_bp(EmuState& emu, EmuCode /*code*/, TargetRequest& request)
{
    if (request.attribute == TGT_BP_SOFTWARE && !request.buffer.empty())
        return emu_stage_register(emu, kScanIdl, 0) &&
               replace_instruction(emu, request.address, TRAP_WORD, request.buffer[0]);
    if (!emu_put_register(emu, kScanIdl, 0))
        return false;
    if (request.attribute == TGT_BP_PROGRAM_TRAP)
        return skip_program_trap(emu);
    return request.attribute != TGT_BP_SOFTWARE || not_verified(emu, request.address);
}

bool emu_step_over_bp(EmuState& emu, EmuCode /*code*/, TargetRequest& request)
{
    TargetRequest one_step{.count = 1};
    if (!emu.pc_moved_back)
        return emu_run(emu, EMU_STEP, one_step);
    emu.pc_moved_back = false;
    return emu_remove_bp(emu, EMU_REMOVE_BP, request) && emu_run(emu, EMU_STEP, one_step) &&
           emu_plant_bp(emu, EMU_PLANT_BP, request);
}

} // namespace kaldran::debugger
