#include "debugger/shell/commands/patch_command.h"

#include "debugger/program/symbols/lookup.h"
#include "debugger/shell/language/command.h"
#include "debugger/target/control/memory.h"
#include "debugger/views/assembler/patch_assembler.h"
#include "debugger/views/disassembly_window.h"

namespace kaldran::debugger {
namespace {

void print_error(std::string_view text)
{
    cmd_print(ERROR_MSG, text);
}

} // namespace

void cmd_patch(CommandDef& command)
{
    const WordAddress address = command.args[0].address();
    const std::optional<std::uint32_t> word = pasm_patch(command.args[1].text, address, sym_address_of, print_error);
    // The address is not checked beforehand, so a word that the target refuses must not pass for a patch.
    if (word && !tgt_write_word(address, *word))
        print_error("\rInvalid address");
    view_dasm_refresh();
}

} // namespace kaldran::debugger
