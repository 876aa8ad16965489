#include "debugger/shell/commands/memory_commands.h"

#include "debugger/program/coff/coff_writer.h"
#include "debugger/program/expr/formats.h"
#include "debugger/shell/language/command.h"
#include "debugger/shell/language/lexer/paths.h"
#include "debugger/target/control/memory.h"
#include "debugger/views/memory_window.h"
#include "platform/file_names.h"

#include <algorithm>
#include <ctime>
#include <tuple>

namespace kaldran::debugger {
namespace {

constexpr FormatLetter kOwnFormat = '*';

constexpr std::uint32_t kSaveLengthMask = 0x3FFFFFFF;
constexpr std::uint32_t kSaveChunkWords = 128;
constexpr std::uint16_t kSavedFileFlags = 0x000F; // executable, without relocation, line numbers or local symbols

// A pointer says what its cells are; for a plain address only the format letter does.
MemoryDisplay choose_cells(CTypeWord address_type, FormatLetter letter)
{
    MemoryDisplay display;
    if (letter == kOwnFormat)
        letter = kNoFormat;
    if (address_type.is_pointer()) {
        const CTypeWord pointee = address_type.target().without_arrays();
        if (pointee.is_pointer() || (!pointee.is_derived() && !pointee.has_tag())) {
            display.type = pointee;
            letter = letter == kNoFormat ? kOwnFormat : letter;
        }
    } else if (letter == 'f' || letter == 'e') {
        display.type = BasicType::Float;
    } else if (letter == 'c') {
        display.type = BasicType::UnsignedChar;
    }
    display.format_letter = fmt_check_format(display.type, letter);
    return display;
}

// Nothing after a failed read, whose reason is then on the target error stack.
std::optional<std::vector<std::uint32_t>> cmd_ms_chunk(WordAddress address, std::uint32_t length)
{
    std::vector<std::uint32_t> words;
    while (words.size() < length) {
        const auto done = static_cast<std::uint32_t>(words.size());
        words.resize(done + std::min(length - done, kSaveChunkWords));
        if (!tgt_read_block(address + done, std::span(words).subspan(done)))
            return std::nullopt;
    }
    return words;
}

Bytes memory_image(WordAddress address, std::uint16_t page, std::vector<std::uint32_t> words)
{
    CoffOutput output;
    output.header.time_stamp = static_cast<std::uint32_t>(std::time(nullptr));
    output.header.flags = kSavedFileFlags;
    CoffOutputSection& section = output.sections.emplace_back();
    section.header.name = ".data";
    section.header.load_address = address;
    section.header.page = page;
    section.words = std::move(words);
    return coff_write(std::move(output));
}

} // namespace

void cmd_mem(CommandDef& command)
{
    const ArgDesc& address = command.args[0];
    MemoryDisplay display = choose_cells(address.tree->type, command.args[1].letter());
    display.address = address.address();
    display.page = address.value.page;
    view_mem_show(command.args[2].text, display);
}

void cmd_fill(CommandDef& command)
{
    // A failure is on the target error stack, and some of the words may have been filled before it.
    std::ignore = tgt_fill_words(command.args[0].address(), command.args[1].number(), command.args[2].number_or(0));
    dbg_raise_updates(WIN_F_MEMORY);
}

void cmd_ms(CommandDef& command)
{
    cmd_ms_write(command.args[0].address(), 0, command.args[1].number(), command.args[2].text);
}

void cmd_ms_write(WordAddress address, std::uint16_t page, std::uint32_t length, std::string_view name)
{
    const std::string path = with_default_extension(path_absolute(name), ".obj");
    if (std::optional<FileRewrite> rewrite = FileRewrite::begin(path)) {
        std::optional<std::vector<std::uint32_t>> words = cmd_ms_chunk(address, length & kSaveLengthMask);
        if (!words)
            return;
        if (rewrite->file().write(memory_image(address, page, std::move(*words))) && rewrite->commit())
            return cmd_print(FIELD_TEXT, "\rDone");
    }
    cmd_printf(ERROR_MSG, "\rCan't create '%s'", path_folded(path));
}

} // namespace kaldran::debugger
