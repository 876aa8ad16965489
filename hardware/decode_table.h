// What the nine top bits of an instruction word mean. The disassembler, the step engine, the profiler and the simulated
// processor all classify words through this one table.
#pragma once

#include "hardware/instruction_word.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kaldran {

// The layout of a word's operands.
enum DasmClass : std::uint8_t {
    DASM_CLASS_WORD,         // no instruction
    DASM_CLASS_INT2,         // integer source, register
    DASM_CLASS_STACK,        // PUSH, POP and their float forms
    DASM_CLASS_IDLE,         // no operand
    DASM_CLASS_NOP,          // NOP and SWI: an optional indirect operand
    DASM_CLASS_STORE,        // register, memory
    DASM_CLASS_LDI,          // as INT2; an immediate into DP is LDP
    DASM_CLASS_LD_ST,        // load || store
    DASM_CLASS_RPTS,         // a repeat count
    DASM_CLASS_ARITH3,       // two sources, register
    DASM_CLASS_CMP3,         // two sources
    DASM_CLASS_LDI_COND,     // conditional integer load
    DASM_CLASS_MPY_ADDSUB,   // multiply || add or subtract
    DASM_CLASS_PAR_SHIFT_ST, // shift or subtract (register first) || store
    DASM_CLASS_ST_ST,        // store || store
    DASM_CLASS_LD_LD,        // load || load
    DASM_CLASS_UNARY_ST,     // one-source operation || store
    DASM_CLASS_FLT2,         // float source, register
    DASM_CLASS_LDF_COND,     // conditional float load
    DASM_CLASS_LONG,         // BR, CALL and RPTB with a 24-bit address
    DASM_CLASS_BCOND,        // conditional branch or call
    DASM_CLASS_DBCOND,       // decrement and branch
    DASM_CLASS_TRAP,         // conditional trap
    DASM_CLASS_RETCOND,      // conditional return
    DASM_CLASS_ARITH3_ST,    // two-source operation || store
    DASM_CLASS_ROTATE,       // a register
    DASM_CLASS_IACK,         // a memory operand
};

constexpr std::size_t kDasmClassCount = DASM_CLASS_IACK + 1;

// Indexes of DasmMnemonicTable. No row names the last three: they are single words of the IDLE and PWRDN rows.
// clang-format off
enum class Mnemonic : std::uint8_t {
    Word, Absf, Absi, Addc, Addf, Addi, And, Andn, Ash, Cmpf, Cmpi, Fix, Float, Idle, Lde, Ldf, Ldfi, Ldi, Ldii, Ldm,
    Lsh, Mpyf, Mpyi, Negb, Negf, Negi, Nop, Norm, Not, Or, Pop, Popf, Push, Pushf, Pwrdn, Rnd, Rol, Rolc, Ror, Rorc,
    Rpts, Sigi, Stf, Stfi, Sti, Stii, Subc, Subb, Subf, Subi, Subrb, Subrf, Subri, Tstb, Xor, Addc3, Addf3, Addi3,
    And3, Andn3, Ash3, Cmpf3, Cmpi3, Lsh3, Mpyf3, Mpyi3, Or3, Subb3, Subf3, Subi3, Tstb3, Xor3, Br, Call, Rptb, B, Db,
    Trap, Reti, Rets, Iack, Swi, Idle2, Lopower, Maxspeed,
};

inline constexpr std::array<std::string_view, 85> DasmMnemonicTable = {
    ".WORD", "ABSF", "ABSI", "ADDC", "ADDF", "ADDI", "AND", "ANDN", "ASH", "CMPF", "CMPI", "FIX", "FLOAT", "IDLE",
    "LDE", "LDF", "LDFI", "LDI", "LDII", "LDM", "LSH", "MPYF", "MPYI", "NEGB", "NEGF", "NEGI", "NOP", "NORM", "NOT",
    "OR", "POP", "POPF", "PUSH", "PUSHF", "PWRDN", "RND", "ROL", "ROLC", "ROR", "RORC", "RPTS", "SIGI", "STF", "STFI",
    "STI", "STII", "SUBC", "SUBB", "SUBF", "SUBI", "SUBRB", "SUBRF", "SUBRI", "TSTB", "XOR", "ADDC3", "ADDF3",
    "ADDI3", "AND3", "ANDN3", "ASH3", "CMPF3", "CMPI3", "LSH3", "MPYF3", "MPYI3", "OR3", "SUBB3", "SUBF3", "SUBI3",
    "TSTB3", "XOR3", "BR", "CALL", "RPTB", "B", "DB", "TRAP", "RETI", "RETS", "IACK", "SWI", "IDLE2", "LOPOWER",
    "MAXSPEED",
};
// clang-format on

constexpr std::string_view mnemonic_name(Mnemonic mnemonic)
{
    return DasmMnemonicTable[static_cast<std::size_t>(mnemonic)];
}

struct DasmDecodeRow {
    DasmClass format = DASM_CLASS_WORD;
    Mnemonic mnemonic = Mnemonic::Word;
    Mnemonic second = Mnemonic::Word; // the second half of a parallel instruction
};

// The rows from `first` to `last` differ only in bits that belong to an operand or a condition.
struct DasmRowRange {
    unsigned first;
    unsigned last;
    DasmDecodeRow row;
};

inline constexpr DasmRowRange kDasmRowRanges[] = {
    {0x000, 0x000, {DASM_CLASS_FLT2, Mnemonic::Absf}},
    {0x001, 0x001, {DASM_CLASS_INT2, Mnemonic::Absi}},
    {0x002, 0x002, {DASM_CLASS_INT2, Mnemonic::Addc}},
    {0x003, 0x003, {DASM_CLASS_FLT2, Mnemonic::Addf}},
    {0x004, 0x004, {DASM_CLASS_INT2, Mnemonic::Addi}},
    {0x005, 0x005, {DASM_CLASS_INT2, Mnemonic::And}},
    {0x006, 0x006, {DASM_CLASS_INT2, Mnemonic::Andn}},
    {0x007, 0x007, {DASM_CLASS_INT2, Mnemonic::Ash}},
    {0x008, 0x008, {DASM_CLASS_FLT2, Mnemonic::Cmpf}},
    {0x009, 0x009, {DASM_CLASS_INT2, Mnemonic::Cmpi}},
    {0x00A, 0x00A, {DASM_CLASS_FLT2, Mnemonic::Fix}},
    {0x00B, 0x00B, {DASM_CLASS_INT2, Mnemonic::Float}},
    {0x00C, 0x00C, {DASM_CLASS_IDLE, Mnemonic::Idle}},
    {0x00D, 0x00D, {DASM_CLASS_FLT2, Mnemonic::Lde}},
    {0x00E, 0x00E, {DASM_CLASS_FLT2, Mnemonic::Ldf}},
    {0x00F, 0x00F, {DASM_CLASS_FLT2, Mnemonic::Ldfi}},
    {0x010, 0x010, {DASM_CLASS_LDI, Mnemonic::Ldi}},
    {0x011, 0x011, {DASM_CLASS_INT2, Mnemonic::Ldii}},
    {0x012, 0x012, {DASM_CLASS_FLT2, Mnemonic::Ldm}},
    {0x013, 0x013, {DASM_CLASS_INT2, Mnemonic::Lsh}},
    {0x014, 0x014, {DASM_CLASS_FLT2, Mnemonic::Mpyf}},
    {0x015, 0x015, {DASM_CLASS_INT2, Mnemonic::Mpyi}},
    {0x016, 0x016, {DASM_CLASS_INT2, Mnemonic::Negb}},
    {0x017, 0x017, {DASM_CLASS_FLT2, Mnemonic::Negf}},
    {0x018, 0x018, {DASM_CLASS_INT2, Mnemonic::Negi}},
    {0x019, 0x019, {DASM_CLASS_NOP, Mnemonic::Nop}},
    {0x01A, 0x01A, {DASM_CLASS_FLT2, Mnemonic::Norm}},
    {0x01B, 0x01B, {DASM_CLASS_INT2, Mnemonic::Not}},
    {0x01C, 0x01C, {DASM_CLASS_STACK, Mnemonic::Pop}},
    {0x01D, 0x01D, {DASM_CLASS_STACK, Mnemonic::Popf}},
    {0x01E, 0x01E, {DASM_CLASS_STACK, Mnemonic::Push}},
    {0x01F, 0x01F, {DASM_CLASS_STACK, Mnemonic::Pushf}},
    {0x020, 0x020, {DASM_CLASS_INT2, Mnemonic::Or}},
    {0x021, 0x021, {DASM_CLASS_IDLE, Mnemonic::Pwrdn}},
    {0x022, 0x022, {DASM_CLASS_FLT2, Mnemonic::Rnd}},
    {0x023, 0x023, {DASM_CLASS_ROTATE, Mnemonic::Rol}},
    {0x024, 0x024, {DASM_CLASS_ROTATE, Mnemonic::Rolc}},
    {0x025, 0x025, {DASM_CLASS_ROTATE, Mnemonic::Ror}},
    {0x026, 0x026, {DASM_CLASS_ROTATE, Mnemonic::Rorc}},
    {0x027, 0x027, {DASM_CLASS_RPTS, Mnemonic::Rpts}},
    {0x028, 0x028, {DASM_CLASS_STORE, Mnemonic::Stf}},
    {0x029, 0x029, {DASM_CLASS_STORE, Mnemonic::Stfi}},
    {0x02A, 0x02A, {DASM_CLASS_STORE, Mnemonic::Sti}},
    {0x02B, 0x02B, {DASM_CLASS_STORE, Mnemonic::Stii}},
    {0x02C, 0x02C, {DASM_CLASS_IDLE, Mnemonic::Sigi}},
    {0x02D, 0x02D, {DASM_CLASS_INT2, Mnemonic::Subb}},
    {0x02E, 0x02E, {DASM_CLASS_INT2, Mnemonic::Subc}},
    {0x02F, 0x02F, {DASM_CLASS_FLT2, Mnemonic::Subf}},
    {0x030, 0x030, {DASM_CLASS_INT2, Mnemonic::Subi}},
    {0x031, 0x031, {DASM_CLASS_INT2, Mnemonic::Subrb}},
    {0x032, 0x032, {DASM_CLASS_FLT2, Mnemonic::Subrf}},
    {0x033, 0x033, {DASM_CLASS_INT2, Mnemonic::Subri}},
    {0x034, 0x034, {DASM_CLASS_INT2, Mnemonic::Tstb}},
    {0x035, 0x035, {DASM_CLASS_INT2, Mnemonic::Xor}},
    {0x036, 0x036, {DASM_CLASS_IACK, Mnemonic::Iack}},
    {0x040, 0x040, {DASM_CLASS_ARITH3, Mnemonic::Addc3}},
    {0x041, 0x041, {DASM_CLASS_ARITH3, Mnemonic::Addf3}},
    {0x042, 0x042, {DASM_CLASS_ARITH3, Mnemonic::Addi3}},
    {0x043, 0x043, {DASM_CLASS_ARITH3, Mnemonic::And3}},
    {0x044, 0x044, {DASM_CLASS_ARITH3, Mnemonic::Andn3}},
    {0x045, 0x045, {DASM_CLASS_ARITH3, Mnemonic::Ash3}},
    {0x046, 0x046, {DASM_CLASS_CMP3, Mnemonic::Cmpf3}},
    {0x047, 0x047, {DASM_CLASS_CMP3, Mnemonic::Cmpi3}},
    {0x048, 0x048, {DASM_CLASS_ARITH3, Mnemonic::Lsh3}},
    {0x049, 0x049, {DASM_CLASS_ARITH3, Mnemonic::Mpyf3}},
    {0x04A, 0x04A, {DASM_CLASS_ARITH3, Mnemonic::Mpyi3}},
    {0x04B, 0x04B, {DASM_CLASS_ARITH3, Mnemonic::Or3}},
    {0x04C, 0x04C, {DASM_CLASS_ARITH3, Mnemonic::Subb3}},
    {0x04D, 0x04D, {DASM_CLASS_ARITH3, Mnemonic::Subf3}},
    {0x04E, 0x04E, {DASM_CLASS_ARITH3, Mnemonic::Subi3}},
    {0x04F, 0x04F, {DASM_CLASS_CMP3, Mnemonic::Tstb3}},
    {0x050, 0x050, {DASM_CLASS_ARITH3, Mnemonic::Xor3}},
    {0x080, 0x09F, {DASM_CLASS_LDF_COND, Mnemonic::Ldf}},
    {0x0A0, 0x0BF, {DASM_CLASS_LDI_COND, Mnemonic::Ldi}},
    {0x0C0, 0x0C3, {DASM_CLASS_LONG, Mnemonic::Br}},
    {0x0C4, 0x0C7, {DASM_CLASS_LONG, Mnemonic::Call}},
    {0x0C8, 0x0CB, {DASM_CLASS_LONG, Mnemonic::Rptb}},
    {0x0CC, 0x0CC, {DASM_CLASS_NOP, Mnemonic::Swi}},
    {0x0D0, 0x0D7, {DASM_CLASS_BCOND, Mnemonic::B}},
    {0x0D8, 0x0DF, {DASM_CLASS_DBCOND, Mnemonic::Db}},
    {0x0E0, 0x0E7, {DASM_CLASS_BCOND, Mnemonic::Call}},
    {0x0E8, 0x0EB, {DASM_CLASS_TRAP, Mnemonic::Trap}},
    {0x0F0, 0x0F0, {DASM_CLASS_RETCOND, Mnemonic::Reti}},
    {0x0F1, 0x0F1, {DASM_CLASS_RETCOND, Mnemonic::Rets}},
    {0x100, 0x107, {DASM_CLASS_MPY_ADDSUB, Mnemonic::Mpyf3, Mnemonic::Addf3}},
    {0x108, 0x10F, {DASM_CLASS_MPY_ADDSUB, Mnemonic::Mpyf3, Mnemonic::Subf3}},
    {0x110, 0x117, {DASM_CLASS_MPY_ADDSUB, Mnemonic::Mpyi3, Mnemonic::Addi3}},
    {0x118, 0x11F, {DASM_CLASS_MPY_ADDSUB, Mnemonic::Mpyi3, Mnemonic::Subi3}},
    {0x180, 0x183, {DASM_CLASS_ST_ST, Mnemonic::Stf, Mnemonic::Stf}},
    {0x184, 0x187, {DASM_CLASS_ST_ST, Mnemonic::Sti, Mnemonic::Sti}},
    {0x188, 0x18B, {DASM_CLASS_LD_LD, Mnemonic::Ldf, Mnemonic::Ldf}},
    {0x18C, 0x18F, {DASM_CLASS_LD_LD, Mnemonic::Ldi, Mnemonic::Ldi}},
    {0x190, 0x193, {DASM_CLASS_UNARY_ST, Mnemonic::Absf, Mnemonic::Stf}},
    {0x194, 0x197, {DASM_CLASS_UNARY_ST, Mnemonic::Absi, Mnemonic::Sti}},
    {0x198, 0x19B, {DASM_CLASS_ARITH3_ST, Mnemonic::Addf3, Mnemonic::Stf}},
    {0x19C, 0x19F, {DASM_CLASS_ARITH3_ST, Mnemonic::Addi3, Mnemonic::Sti}},
    {0x1A0, 0x1A3, {DASM_CLASS_ARITH3_ST, Mnemonic::And3, Mnemonic::Sti}},
    {0x1A4, 0x1A7, {DASM_CLASS_PAR_SHIFT_ST, Mnemonic::Ash3, Mnemonic::Sti}},
    {0x1A8, 0x1AB, {DASM_CLASS_UNARY_ST, Mnemonic::Fix, Mnemonic::Sti}},
    {0x1AC, 0x1AF, {DASM_CLASS_UNARY_ST, Mnemonic::Float, Mnemonic::Stf}},
    {0x1B0, 0x1B3, {DASM_CLASS_LD_ST, Mnemonic::Ldf, Mnemonic::Stf}},
    {0x1B4, 0x1B7, {DASM_CLASS_LD_ST, Mnemonic::Ldi, Mnemonic::Sti}},
    {0x1B8, 0x1BB, {DASM_CLASS_PAR_SHIFT_ST, Mnemonic::Lsh3, Mnemonic::Sti}},
    {0x1BC, 0x1BF, {DASM_CLASS_ARITH3_ST, Mnemonic::Mpyf3, Mnemonic::Stf}},
    {0x1C0, 0x1C3, {DASM_CLASS_ARITH3_ST, Mnemonic::Mpyi3, Mnemonic::Sti}},
    {0x1C4, 0x1C7, {DASM_CLASS_UNARY_ST, Mnemonic::Negf, Mnemonic::Stf}},
    {0x1C8, 0x1CB, {DASM_CLASS_UNARY_ST, Mnemonic::Negi, Mnemonic::Sti}},
    {0x1CC, 0x1CF, {DASM_CLASS_UNARY_ST, Mnemonic::Not, Mnemonic::Sti}},
    {0x1D0, 0x1D3, {DASM_CLASS_ARITH3_ST, Mnemonic::Or3, Mnemonic::Sti}},
    {0x1D4, 0x1D7, {DASM_CLASS_PAR_SHIFT_ST, Mnemonic::Subf3, Mnemonic::Stf}},
    {0x1D8, 0x1DB, {DASM_CLASS_PAR_SHIFT_ST, Mnemonic::Subi3, Mnemonic::Sti}},
    {0x1DC, 0x1DF, {DASM_CLASS_ARITH3_ST, Mnemonic::Xor3, Mnemonic::Sti}},
};

constexpr std::size_t kDasmRowCount = 512;

// Indexed by InstructionWord::decode_index(). The rows outside the ranges above are DASM_CLASS_WORD.
inline constexpr std::array<DasmDecodeRow, kDasmRowCount> kDasmDecodeTable = [] {
    std::array<DasmDecodeRow, kDasmRowCount> table{};
    for (const DasmRowRange& range : kDasmRowRanges)
        for (unsigned index = range.first; index <= range.last; ++index)
            table[index] = range.row;
    return table;
}();

constexpr const DasmDecodeRow& dasm_decode(std::uint32_t word)
{
    return kDasmDecodeTable[InstructionWord{word}.decode_index()];
}

// Whether a conditional branch runs the three words after it before it goes. A CALLcond never does, whatever its
// bit 21 says: it goes at once and returns to the word after it.
constexpr bool dasm_is_delayed(std::uint32_t word)
{
    return InstructionWord{word}.is_delayed() && dasm_decode(word).mnemonic != Mnemonic::Call;
}

// False for a word outside the instruction set, and for one whose fields name a register, an addressing mode or a
// condition that its instruction cannot have. Such a word disassembles as ".word" and does nothing when it runs.
[[nodiscard]] bool dasm_is_instruction(std::uint32_t value);

// Whether one of the registers from DP on is written out as a source or the destination of the instruction.
[[nodiscard]] bool dasm_names_register(std::uint32_t value, RegisterCode code);

} // namespace kaldran
