// What the DISASSEMBLY window shows can be given to PATCH.
#include "debugger/program/expr/float/dsp_float.h"
#include "debugger/views/assembler/patch_assembler.h"
#include "debugger/views/disassembler/disassembler.h"
#include "hardware/decode_table.h"
#include "platform/format.h"
#include "platform/text.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace kaldran::debugger {
namespace {

// Far enough from zero that a branch back by 8000h words still has a positive target.
constexpr WordAddress kHere(0x400000);

// With one blank between words.
std::string text_of_word(std::uint32_t word)
{
    const std::string line = dasm_format_insn(word, kHere);
    std::string text;
    for (const std::string_view piece : split(line, " "))
        text += (text.empty() ? "" : " ") + std::string(piece);
    return text;
}

// The assembler has no name for PC or PWRDN, no operand for SWI, and stores floats only from R0-R7.
bool cannot_be_written(InstructionWord word, const std::string& text)
{
    const Mnemonic mnemonic = dasm_decode(word.value).mnemonic;
    const bool stores_float = dasm_decode(word.value).format == DASM_CLASS_STORE && text.starts_with("STF");
    return text.ends_with("PC") || text == "PWRDN" || (mnemonic == Mnemonic::Swi && text != "SWI") ||
           (stores_float && word.main_register() > kRegR7);
}

// Gives the text expected from the second disassembly, which may differ from the first. LDP is
// assembled as a load of DP, so low bits of 80h come back as LDIU 128,DP. NN is assembled with the
// condition code of GE and comes back as GE.
std::string text_after_round_trip(InstructionWord word, std::string text)
{
    const DasmClass format = dasm_decode(word.value).format;
    if (text.starts_with("LDP"))
        return pc_format("LDIU %d,DP", word.bits(7, 0));
    // Of two stores or two loads, the half written first gets the fields that the disassembler
    // shows second, so the halves change places. The 4 skips the bars and their blanks.
    if (format == DASM_CLASS_ST_ST || format == DASM_CLASS_LD_LD) {
        const std::size_t bars = text.find(" || ");
        return text.substr(bars + 4) + " || " + text.substr(0, bars);
    }
    if (const std::size_t condition = text.find("NN"); condition != std::string::npos)
        text.replace(condition, 2, "GE");
    return text;
}

bool has_float_immediate(InstructionWord word)
{
    const DasmClass format = dasm_decode(word.value).format;
    return (format == DASM_CLASS_FLT2 || format == DASM_CLASS_LDF_COND) &&
           word.operand_mode() == OperandMode::Immediate;
}

// It is printed to two places, and then cut to eleven bits again. LDM drops its exponent.
void expect_float_survives(InstructionWord word, InstructionWord again)
{
    // In a conditional load the lowest bit of the condition is bit 23, which is 80h in the upper
    // half. The assembler's code for NN is one below the code that was shown as NN.
    const bool says_nn = text_of_word(word.value).starts_with("LDFNN");
    EXPECT_EQ(again.bits(31, 16), word.bits(31, 16) - (says_nn ? 0x80 : 0));
    const double value = dspf_to_double(dspf_from_short(word.low_half()));
    if (dasm_decode(word.value).mnemonic != Mnemonic::Ldm) {
        // 0.0051 covers the rounding to hundredths and the 1/1024 share covers the lost fraction
        // bits: a value of 100 may be off by about 0.103.
        EXPECT_NEAR(dspf_to_double(dspf_from_short(again.low_half())), value, 0.0051 + std::abs(value) / 1024);
    }
}

void expect_round_trip(InstructionWord word)
{
    const std::string text = text_of_word(word.value);
    SCOPED_TRACE(text);
    const auto result = pasm_assemble(text, kHere);
    const std::uint32_t* again = std::get_if<std::uint32_t>(&result);
    // Holds in both directions: a text listed as unwritable must be refused, and any other must
    // assemble.
    ASSERT_EQ(again == nullptr, cannot_be_written(word, text));
    if (again && has_float_immediate(word))
        expect_float_survives(word, {*again});
    else if (again) {
        EXPECT_EQ(text_of_word(*again), text_after_round_trip(word, text));
    }
}

TEST(RoundTrip, EveryDecodeRowAssemblesBackToTheSameText)
{
    std::mt19937 random(1);
    for (std::uint32_t row = 0; row < kDasmRowCount && !HasFailure(); ++row) {
        int instructions = 0;
        for (int round = 0; round < 400; ++round) {
            // The row is the top nine bits of the word, and the other 23 are random: row 1 covers
            // 00800000h to 00FFFFFFh.
            const std::uint32_t word = row << 23 | (static_cast<std::uint32_t>(random()) & 0x7FFFFF);
            if (!dasm_is_instruction(word))
                continue;
            expect_round_trip({word});
            ++instructions;
        }

        const DasmClass format = kDasmDecodeTable[row].format;
        const bool is_conditional_load = format == DASM_CLASS_LDI_COND || format == DASM_CLASS_LDF_COND;
        // In conditional loads row % 32 is the condition code, and codes above 20 name no
        // condition. A row outside these cases fails if 400 tries find no instruction in it.
        const bool is_empty = format == DASM_CLASS_WORD || (is_conditional_load && row % 32 > 20);
        EXPECT_EQ(instructions == 0, is_empty) << row;
    }
}

} // namespace
} // namespace kaldran::debugger
