#include "debugger/views/disassembler/disassembler.h"

#include "debugger/views/disassembler/operand_text.h"
#include "platform/format.h"

namespace kaldran::debugger {
namespace {

constexpr std::size_t kLabelColumn = 10;
constexpr std::size_t kMnemonicColumn = 7;

// The text, with blanks after it up to the column's width.
std::string padded(std::string text, std::size_t width)
{
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

// The mnemonic column is seven wide. A mnemonic that fills it (LDINLUF) still needs a blank before its operands.
std::string line(std::string_view mnemonic, std::string_view operands = {})
{
    if (operands.empty())
        return padded(std::string(mnemonic), kMnemonicColumn);
    std::string text = padded(std::string(mnemonic), kMnemonicColumn - 1);
    text.reserve(text.size() + 1 + operands.size());
    return text.append(1, ' ').append(operands);
}

std::string line(const DasmInstruction& insn, std::string_view operands = {})
{
    return line(mnemonic_name(insn.row.mnemonic), operands);
}

std::string list(std::string first, const auto&... rest)
{
    ((first += ',', first += rest), ...);
    return first;
}

std::string with_destination(const DasmInstruction& insn, const std::string& sources)
{
    return list(sources, dasm_put_reg(insn.word.main_register()));
}

std::string pair(const DasmInstruction& insn, std::string_view first, std::string_view second)
{
    const std::string_view second_mnemonic = mnemonic_name(insn.row.second);
    std::string operands;
    operands.reserve(first.size() + second_mnemonic.size() + second.size() + 5);
    operands.append(first).append(" || ").append(second_mnemonic).append(1, ' ').append(second);
    return line(insn, operands);
}

std::string dasm_put_mnem_cond(const DasmInstruction& insn, unsigned condition, bool delayed = false)
{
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

std::string dasm_fmt_word(const DasmInstruction& insn)
{
    return pc_format(".word 0%lxH", insn.word);
}

std::string dasm_fmt_int2(const DasmInstruction& insn)
{
    return line(insn, with_destination(insn, dasm_put_operand(insn)));
}

std::string dasm_fmt_flt2(const DasmInstruction& insn)
{
    return line(insn, with_destination(insn, dasm_put_float_operand(insn)));
}

std::string dasm_fmt_ldi(const DasmInstruction& insn)
{
    if (insn.word.operand_mode() == OperandMode::Immediate && insn.word.main_register() == kRegDp)
        return line("LDP", pc_format("0%lxH", insn.word.bits(7, 0) << 16));
    return dasm_fmt_int2(insn);
}

std::string dasm_fmt_ldi_cond(const DasmInstruction& insn)
{
    return line(dasm_put_mnem_cond(insn, insn.word.load_condition()), with_destination(insn, dasm_put_operand(insn)));
}

std::string dasm_fmt_ldf_cond(const DasmInstruction& insn)
{
    return line(dasm_put_mnem_cond(insn, insn.word.load_condition()),
                with_destination(insn, dasm_put_float_operand(insn)));
}

std::string dasm_fmt_store(const DasmInstruction& insn)
{
    return line(insn, list(dasm_put_reg(insn.word.main_register()), dasm_put_operand(insn)));
}

std::string dasm_fmt_stack(const DasmInstruction& insn)
{
    return line(insn, dasm_put_reg(insn.word.main_register()));
}

std::string dasm_fmt_rpts(const DasmInstruction& insn)
{
    return line(insn, dasm_put_operand(insn));
}

constexpr auto dasm_fmt_rotate = dasm_fmt_stack;
constexpr auto dasm_fmt_iack = dasm_fmt_rpts;

std::string dasm_fmt_idle(const DasmInstruction& insn)
{
    switch (insn.word.value) {
    case kIdle2Word:
        return line(mnemonic_name(Mnemonic::Idle2));
    case kMaxspeedWord:
        return line(mnemonic_name(Mnemonic::Maxspeed));
    case kLopowerWord:
        return line(mnemonic_name(Mnemonic::Lopower));
    default:
        return line(insn);
    }
}

std::string dasm_fmt_nop(const DasmInstruction& insn)
{
    return line(insn, insn.word.operand_mode() == OperandMode::Indirect ? dasm_put_operand(insn) : "");
}

std::string dasm_fmt_arith3(const DasmInstruction& insn)
{
    return line(insn, with_destination(insn, dasm_put_3op(insn)));
}

std::string dasm_fmt_cmp3(const DasmInstruction& insn)
{
    return line(insn, dasm_put_3op(insn));
}

std::string dasm_fmt_long(const DasmInstruction& insn)
{
    if (insn.row.mnemonic == Mnemonic::Rptb)
        return line(insn, pc_format("0%lxH", insn.word.long_target()));
    const bool delayed = insn.row.mnemonic == Mnemonic::Br && insn.word.is_long_delayed();
    return line(dasm_put_mnem_delayed(insn, delayed), dasm_put_address(insn.word.long_target(), insn.program));
}

std::string dasm_fmt_bcond(const DasmInstruction& insn)
{
    const bool delayed = dasm_is_delayed(insn.word.value);
    return line(dasm_put_mnem_cond(insn, insn.word.condition(), delayed), dasm_put_target(insn, delayed));
}

std::string dasm_fmt_dbcond(const DasmInstruction& insn)
{
    const bool delayed = insn.word.is_delayed();
    return line(mnemonic_with_any_condition(insn, delayed),
                list(dasm_put_reg(kRegAr0 + insn.word.loop_auxiliary()), dasm_put_target(insn, delayed)));
}

std::string dasm_fmt_trap(const DasmInstruction& insn)
{
    return line(mnemonic_with_any_condition(insn), pc_format("%d", insn.word.trap_number()));
}

std::string dasm_fmt_retcond(const DasmInstruction& insn)
{
    return line(mnemonic_with_any_condition(insn));
}

std::string dasm_fmt_ld_st(const DasmInstruction& insn)
{
    const auto [a, b, c, high, low] = dasm_par_operands(insn);
    return pair(insn, list(low, a), list(c, high));
}

constexpr auto dasm_fmt_unary_st = dasm_fmt_ld_st;

std::string dasm_fmt_st_st(const DasmInstruction& insn)
{
    const auto [a, b, c, high, low] = dasm_par_operands(insn);
    return pair(insn, list(c, high), list(a, low));
}

std::string dasm_fmt_ld_ld(const DasmInstruction& insn)
{
    const auto [a, b, c, high, low] = dasm_par_operands(insn);
    return pair(insn, list(high, b), list(low, a));
}

std::string dasm_fmt_par_shift_st(const DasmInstruction& insn)
{
    const auto [a, b, c, high, low] = dasm_par_operands(insn);
    return pair(insn, list(b, low, a), list(c, high));
}

std::string dasm_fmt_arith3_st(const DasmInstruction& insn)
{
    const auto [a, b, c, high, low] = dasm_par_operands(insn);
    return pair(insn, list(low, b, a), list(c, high));
}

std::string dasm_fmt_mpy_addsub(const DasmInstruction& insn)
{
    const auto [a, b, c, high, low] = dasm_par_operands(insn);
    const std::string factors[] = {list(low, high), list(b, high), list(c, b), list(high, b)};
    const std::string terms[] = {list(c, b), list(c, low), list(low, high), list(low, c)};
    const unsigned pattern = insn.word.multiply_pattern();
    return pair(insn, list(factors[pattern], dasm_put_reg(insn.word.multiply_destination())),
                list(terms[pattern], dasm_put_reg(insn.word.add_destination())));
}

using DasmFormatHandler = std::string (*)(const DasmInstruction&);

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
    const DasmInstruction insn{
        {word}, dasm_is_instruction(word) ? dasm_decode(word) : DasmDecodeRow{}, address, program};
    std::optional<std::string> label = dasm_addr_text(address, false, program);
    std::string text = padded(label ? std::move(label->append(1, ':')) : std::string(), kLabelColumn);
    text.append(kFormatHandlers[insn.row.format](insn));
    if (text.size() > width)
        text.resize(width);
    return text;
}

} // namespace kaldran::debugger
