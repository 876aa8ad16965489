/*
 * Formats one instruction word as a line of label, mnemonic and operands. dasm_format_insn decodes
 * the word, writes the label column and calls the handler that kFormatHandlers holds for the row's
 * format. The handler appends its part to the same string, mostly through line() or pair(), with
 * operand texts from the dasm_put helpers. The cut to the wanted width comes last, so the handlers
 * need not care about it.
 */
#include "debugger/views/disassembler/disassembler.h"

#include "debugger/views/disassembler/operand_text.h"

#include <string>

namespace kaldran::debugger {
namespace {

constexpr std::size_t kLabelColumn = 10;
constexpr std::size_t kMnemonicColumn = 7;
// Room for all but the longest lines, so that a line is put together without moving.
constexpr std::size_t kUsualLine = 64;

// The mnemonic column is seven wide. A mnemonic that fills it (LDINLUF) still needs a blank before its operands.
void line(std::string& text, std::string_view mnemonic, std::string_view operands = {})
{
    // The text already holds the label column, so the mnemonic's column is measured from here.
    const std::size_t start = text.size();
    text.append(mnemonic);
    if (operands.empty()) {
        text.resize(std::max(text.size(), start + kMnemonicColumn), ' ');
        return;
    }
    // Pads to six and then adds the blank. LDI gets three blanks and the separator, so its
    // operands start at column 7; LDINLUF has seven letters, gets the separator alone and pushes
    // its operands to column 8.
    text.resize(std::max(text.size(), start + kMnemonicColumn - 1), ' ');
    text.append(1, ' ').append(operands);
}

void line(std::string& text, const DasmInstruction& insn, std::string_view operands = {})
{
    line(text, mnemonic_name(insn.row.mnemonic), operands);
}

std::string list(std::string_view first, const auto&... rest)
{
    // The reserve is exact: each further part adds its own size and one comma, so R0, R1 and R2
    // take 2 + 3 + 3 = 8 characters.
    std::string text;
    text.reserve((first.size() + ... + (1 + std::string_view(rest).size())));
    text.append(first);
    ((text += ',', text += rest), ...);
    return text;
}

std::string with_destination(const DasmInstruction& insn, const std::string& sources)
{
    // The destination register is written last, after the sources.
    return list(sources, dasm_put_reg(insn.word.main_register()));
}

// The whole second half travels as part of the operands of the first, so only the first mnemonic
// is padded to the column. The 5 in the reserve covers the four characters of the bars with their
// blanks, and the blank after the second mnemonic.
void pair(std::string& text, const DasmInstruction& insn, std::string_view first, std::string_view second)
{
    const std::string_view second_mnemonic = mnemonic_name(insn.row.second);
    std::string operands;
    operands.reserve(first.size() + second_mnemonic.size() + second.size() + 5);
    operands.append(first).append(" || ").append(second_mnemonic).append(1, ' ').append(second);
    line(text, insn, operands);
}

std::string dasm_put_mnem_cond(const DasmInstruction& insn, unsigned condition, bool delayed = false)
{
    // The D of a delayed form goes after the condition. The condition must be an index of the name
    // table.
    return std::string(mnemonic_name(insn.row.mnemonic)).append(DasmCondNames[condition]).append(delayed ? "D" : "");
}

std::string dasm_put_mnem_delayed(const DasmInstruction& insn, bool delayed)
{
    return std::string(mnemonic_name(insn.row.mnemonic)).append(delayed ? "D" : "");
}

// DB, TRAP, RETI and RETS leave out the condition "always".
std::string mnemonic_with_any_condition(const DasmInstruction& insn, bool delayed = false)
{
    const unsigned condition = insn.word.condition();
    return condition == kConditionAlways ? dasm_put_mnem_delayed(insn, delayed)
                                         : dasm_put_mnem_cond(insn, condition, delayed);
}

void dasm_fmt_word(std::string& text, const DasmInstruction& insn)
{
    // Does not go through line(): the directive takes a single blank and no column padding.
    text.append(".word ").append(dasm_hex_number(insn.word.value));
}

void dasm_fmt_int2(std::string& text, const DasmInstruction& insn)
{
    return line(text, insn, with_destination(insn, dasm_put_operand(insn)));
}

void dasm_fmt_flt2(std::string& text, const DasmInstruction& insn)
{
    return line(text, insn, with_destination(insn, dasm_put_float_operand(insn)));
}

void dasm_fmt_ldi(std::string& text, const DasmInstruction& insn)
{
    // An immediate load into DP is written as LDP with the address at which the page begins, not
    // the page number: page 80 hex shows as 800000 hex. The shift by 16 matches the way direct
    // operands are put together from DP. A load into DP from a register or from memory stays an
    // ordinary LDI.
    if (insn.word.operand_mode() == OperandMode::Immediate && insn.word.main_register() == kRegDp)
        return line(text, "LDP", dasm_hex_number(insn.word.bits(7, 0) << 16));
    return dasm_fmt_int2(text, insn);
}

void dasm_fmt_ldi_cond(std::string& text, const DasmInstruction& insn)
{
    return line(text, dasm_put_mnem_cond(insn, insn.word.load_condition()),
                with_destination(insn, dasm_put_operand(insn)));
}

void dasm_fmt_ldf_cond(std::string& text, const DasmInstruction& insn)
{
    return line(text, dasm_put_mnem_cond(insn, insn.word.load_condition()),
                with_destination(insn, dasm_put_float_operand(insn)));
}

void dasm_fmt_store(std::string& text, const DasmInstruction& insn)
{
    // The register is the source here, so it comes first and the memory operand last, the reverse
    // of a load.
    return line(text, insn, list(dasm_put_reg(insn.word.main_register()), dasm_put_operand(insn)));
}

void dasm_fmt_stack(std::string& text, const DasmInstruction& insn)
{
    return line(text, insn, dasm_put_reg(insn.word.main_register()));
}

void dasm_fmt_rpts(std::string& text, const DasmInstruction& insn)
{
    return line(text, insn, dasm_put_operand(insn));
}

// The rotates take one register, as the stack instructions do, and IACK takes one general operand,
// as RPTS does.
constexpr auto dasm_fmt_rotate = dasm_fmt_stack;
constexpr auto dasm_fmt_iack = dasm_fmt_rpts;

void dasm_fmt_idle(std::string& text, const DasmInstruction& insn)
{
    // These instructions share one decode row, so the mnemonic has to be picked by the whole word.
    // The rest of the class shows the mnemonic of the row.
    switch (insn.word.value) {
    case kIdle2Word:
        return line(text, mnemonic_name(Mnemonic::Idle2));
    case kMaxspeedWord:
        return line(text, mnemonic_name(Mnemonic::Maxspeed));
    case kLopowerWord:
        return line(text, mnemonic_name(Mnemonic::Lopower));
    default:
        return line(text, insn);
    }
}

void dasm_fmt_nop(std::string& text, const DasmInstruction& insn)
{
    // An indirect operand is kept because it can still modify its auxiliary register. In the other
    // modes NOP has nothing to show.
    return line(text, insn, insn.word.operand_mode() == OperandMode::Indirect ? dasm_put_operand(insn) : "");
}

void dasm_fmt_arith3(std::string& text, const DasmInstruction& insn)
{
    return line(text, insn, with_destination(insn, dasm_put_3op(insn)));
}

void dasm_fmt_cmp3(std::string& text, const DasmInstruction& insn)
{
    // A compare writes no register, so there is no destination to append.
    return line(text, insn, dasm_put_3op(insn));
}

void dasm_fmt_long(std::string& text, const DasmInstruction& insn)
{
    // RPTB gets the bare number of its target, without a look at the symbols. Of the others in
    // this class, only BR has its delayed bit read.
    if (insn.row.mnemonic == Mnemonic::Rptb)
        return line(text, insn, dasm_hex_number(insn.word.long_target().value));
    const bool delayed = insn.row.mnemonic == Mnemonic::Br && insn.word.is_long_delayed();
    return line(text, dasm_put_mnem_delayed(insn, delayed), dasm_put_address(insn.word.long_target(), insn.program));
}

void dasm_fmt_bcond(std::string& text, const DasmInstruction& insn)
{
    // The flag is needed twice: it adds the D to the mnemonic, and it goes into the target,
    // because a delayed branch counts its displacement from a different address.
    const bool delayed = dasm_is_delayed(insn.word.value);
    return line(text, dasm_put_mnem_cond(insn, insn.word.condition(), delayed), dasm_put_target(insn, delayed));
}

void dasm_fmt_dbcond(std::string& text, const DasmInstruction& insn)
{
    const bool delayed = insn.word.is_delayed();
    // loop_auxiliary() counts from AR0, so it has to be added to that register's code: 2 names
    // AR2. The counter is written before the target.
    return line(text, mnemonic_with_any_condition(insn, delayed),
                list(dasm_put_reg(kRegAr0 + insn.word.loop_auxiliary()), dasm_put_target(insn, delayed)));
}

void dasm_fmt_trap(std::string& text, const DasmInstruction& insn)
{
    return line(text, mnemonic_with_any_condition(insn), std::to_string(insn.word.trap_number()));
}

void dasm_fmt_retcond(std::string& text, const DasmInstruction& insn)
{
    return line(text, mnemonic_with_any_condition(insn));
}

void dasm_fmt_ld_st(std::string& text, const DasmInstruction& insn)
{
    // The first half loads from the low operand into a; the second stores c at the high one. b has
    // no part in this format.
    const auto [a, b, c, high, low] = dasm_par_operands(insn);
    return pair(text, insn, list(low, a), list(c, high));
}

constexpr auto dasm_fmt_unary_st = dasm_fmt_ld_st;

void dasm_fmt_st_st(std::string& text, const DasmInstruction& insn)
{
    // The first mnemonic belongs to the store at the high operand, the second to the one at the
    // low operand.
    const auto [a, b, c, high, low] = dasm_par_operands(insn);
    return pair(text, insn, list(c, high), list(a, low));
}

void dasm_fmt_ld_ld(std::string& text, const DasmInstruction& insn)
{
    // As with two stores, the high operand goes with the first mnemonic.
    const auto [a, b, c, high, low] = dasm_par_operands(insn);
    return pair(text, insn, list(high, b), list(low, a));
}

void dasm_fmt_par_shift_st(std::string& text, const DasmInstruction& insn)
{
    // A shift writes its count first, so b stands before the low operand. In dasm_fmt_arith3_st it
    // stands after it.
    const auto [a, b, c, high, low] = dasm_par_operands(insn);
    return pair(text, insn, list(b, low, a), list(c, high));
}

void dasm_fmt_arith3_st(std::string& text, const DasmInstruction& insn)
{
    const auto [a, b, c, high, low] = dasm_par_operands(insn);
    return pair(text, insn, list(low, b, a), list(c, high));
}

void dasm_fmt_mpy_addsub(std::string& text, const DasmInstruction& insn)
{
    const auto [a, b, c, high, low] = dasm_par_operands(insn);
    // The two tables belong together: terms[i] holds the two operands that factors[i] leaves over.
    // Pattern 0 multiplies low by high and leaves c and b for the sum; pattern 2 does the
    // opposite. Patterns 1 and 3 split the operands alike and differ only in their order.
    const std::string factors[] = {list(low, high), list(b, high), list(c, b), list(high, b)};
    const std::string terms[] = {list(c, b), list(c, low), list(low, high), list(low, c)};
    const unsigned pattern = insn.word.multiply_pattern();
    return pair(text, insn, list(factors[pattern], dasm_put_reg(insn.word.multiply_destination())),
                list(terms[pattern], dasm_put_reg(insn.word.add_destination())));
}

// Each puts its instruction after the label column.
using DasmFormatHandler = void (*)(std::string& text, const DasmInstruction&);

// Indexed by DasmClass.
constexpr std::array<DasmFormatHandler, kDasmClassCount> kFormatHandlers = {
    dasm_fmt_word,       dasm_fmt_int2,         dasm_fmt_stack, dasm_fmt_idle,   dasm_fmt_nop,      dasm_fmt_store,
    dasm_fmt_ldi,        dasm_fmt_ld_st,        dasm_fmt_rpts,  dasm_fmt_arith3, dasm_fmt_cmp3,     dasm_fmt_ldi_cond,
    dasm_fmt_mpy_addsub, dasm_fmt_par_shift_st, dasm_fmt_st_st, dasm_fmt_ld_ld,  dasm_fmt_unary_st, dasm_fmt_flt2,
    dasm_fmt_ldf_cond,   dasm_fmt_long,         dasm_fmt_bcond, dasm_fmt_dbcond, dasm_fmt_trap,     dasm_fmt_retcond,
    dasm_fmt_arith3_st,  dasm_fmt_rotate,       dasm_fmt_iack,
};

} // namespace

std::string dasm_format_insn(std::uint32_t word, WordAddress address, const DasmProgram& program, std::size_t width)
{
    // Only a word that is an instruction goes to dasm_decode; others get a default row, so that a
    // line is made for them too.
    const DasmInstruction insn{
        {word}, dasm_is_instruction(word) ? dasm_decode(word) : DasmDecodeRow{}, address, program};
    // Asks for a name only. An address inside a function but without a label of its own leaves the
    // column blank.
    std::optional<std::string> label = dasm_addr_text(address, false, program);
    std::string text = label ? std::move(label->append(1, ':')) : std::string();
    text.reserve(kUsualLine);
    // A label of nine characters and its colon fill the column exactly. A longer one is kept whole
    // and moves the rest of the line to the right.
    text.resize(std::max(text.size(), kLabelColumn), ' ');
    kFormatHandlers[insn.row.format](text, insn);
    // The cut may fall inside an operand. The default width, npos, leaves the line whole.
    if (text.size() > width)
        text.resize(width);
    return text;
}

} // namespace kaldran::debugger
