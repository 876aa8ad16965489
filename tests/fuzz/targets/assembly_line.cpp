// Lines through the patch assembler, and words through the disassembler and back.
#include "debugger/views/assembler/patch_assembler.h"
#include "debugger/views/disassembler/disassembler.h"
#include "hardware/decode_table.h"
#include "tests/fuzz/harness/fuzz_target.h"

namespace kaldran::test {
namespace {

using namespace debugger;

constexpr WordAddress kPlace(0x809800);

// Knows one near and one distant label: main is at 0x809805, 5 words past the patch, and far at
// 0xFFFFFF. Other names are unknown.
std::optional<WordAddress> look_up(std::string_view name)
{
    if (name == "main")
        return kPlace + 5;
    return name == "far" ? std::optional(WordAddress(0xFFFFFF)) : std::nullopt;
}

std::optional<std::uint32_t> assemble(std::string_view line)
{
    bool reported = false;
    const std::optional<std::uint32_t> word =
        pasm_patch(line, kPlace, look_up, [&](std::string_view) { reported = true; });
    fuzz_require(word.has_value() != reported, "a line makes either a word or a message");
    return word;
}

} // namespace

FuzzSetup fuzz_setup()
{
    FuzzSetup setup{seeds_from("assembly_lines.txt", "\n")};
    setup.dictionary = words_of(setup.seeds);
    setup.dictionary.insert(setup.dictionary.end(), DasmMnemonicTable.begin(), DasmMnemonicTable.end());
    // An empty entry would add nothing to an input.
    std::erase(setup.dictionary, "");
    return setup;
}

void fuzz_one(ByteView input)
{
    // An input that does not assemble is read as a number instead, so there is a word to
    // disassemble either way.
    const std::uint32_t word = assemble(text_of(input)).value_or(InputReader(input).word());
    // The new word is not compared with the old one. The disassembled line need only make a word
    // or a message, as assemble() requires.
    assemble(dasm_format_insn(word, kPlace));
}

} // namespace kaldran::test
