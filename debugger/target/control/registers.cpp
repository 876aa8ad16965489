/*
 * Ties register names to types and target numbers, and moves register values to and from the
 * target. Callers work in table rows; transfer turns a row into its target number at the last
 * moment, and every read and write here ends in it. The one-word functions are built on the 40-bit
 * ones, which is where a write raises the register update. The host also keeps a copy of the PC,
 * which tgt_read_pc refreshes and reg_is_pc compares against.
 */
#include "debugger/target/control/registers.h"

#include "debugger/program/symbols/scope.h"
#include "debugger/shell_calls/shell_calls.h"
#include "debugger/target/control/host_target.h"
#include "debugger/target/interface/paged_address.h"
#include "platform/text.h"

namespace kaldran::debugger {
namespace {

// A register without a type holds an address, and prints like a pointer.
constexpr CTypeWord kAddress = BasicType::Void;
constexpr CTypeWord kInt = BasicType::Int;
constexpr CTypeWord kLong = BasicType::Long;
constexpr CTypeWord kDouble = BasicType::Double;

// clang-format off
constexpr RegisterDef kRegisters[] = {
    {"R0", kInt, 0, 32},       {"R1", kInt, 2, 32},       {"R2", kInt, 4, 32},       {"R3", kInt, 6, 32},
    {"R4", kInt, 8, 32},       {"R5", kInt, 10, 32},      {"R6", kInt, 12, 32},      {"R7", kInt, 14, 32},
    {"AR0", kAddress, 16, 32}, {"AR1", kAddress, 17, 32}, {"AR2", kAddress, 18, 32}, {"AR3", kAddress, 19, 32},
    {"AR4", kAddress, 20, 32}, {"AR5", kAddress, 21, 32}, {"AR6", kAddress, 22, 32}, {"AR7", kAddress, 23, 32},
    {"DP", kAddress, 24, 32},  {"IR0", kInt, 25, 32},     {"IR1", kInt, 26, 32},     {"BK", kInt, 27, 32},
    {"SP", kAddress, 28, 32},  {"ST", kInt, 29, 32},      {"IE", kInt, 30, 32},      {"IF", kInt, 31, 32},
    {"IOF", kInt, 32, 32},     {"RS", kAddress, 33, 32},  {"RE", kAddress, 34, 32},  {"RC", kInt, 35, 32},
    {"PC", kAddress, 36, 32},
    {"E0", kInt, 1, 32},       {"E1", kInt, 3, 32},       {"E2", kInt, 5, 32},       {"E3", kInt, 7, 32},
    {"E4", kInt, 9, 32},       {"E5", kInt, 11, 32},      {"E6", kInt, 13, 32},      {"E7", kInt, 15, 32},
    {"F0", kDouble, 100, 40},  {"F1", kDouble, 102, 40},  {"F2", kDouble, 104, 40},  {"F3", kDouble, 106, 40},
    {"F4", kDouble, 108, 40},  {"F5", kDouble, 110, 40},  {"F6", kDouble, 112, 40},  {"F7", kDouble, 114, 40},
    {"CLK", kLong, 200, 32},   {"INS", kLong, 37, 32},    {"IDL", kLong, 38, 32},    {"MPMC", kLong, 39, 32},
    {"SA0", kLong, 40, 32},    {"SA1", kLong, 41, 32},    {"PF0", kLong, 42, 32},    {"PF1", kLong, 43, 32},
};
// clang-format on

static_assert(kRegisters[kRowR1].name == "R1" && kRegisters[kRowAr3].name == "AR3" && kRegisters[kRowDp].name == "DP" &&
              kRegisters[kRowSp].name == "SP" && kRegisters[kRowPc].name == "PC" && kRegisters[kRowF0].name == "F0" &&
              kRegisters[kRowClk].name == "CLK");

// Rows 0 to 7 are R0 to R7. Their F rows must stay consecutive and in the same order for
// reg_float_view to work.
constexpr RegisterRow kExtendedRegisterCount = 8;

bool transfer(TargetCode code, RegisterRow row, ExtendedWords& words)
{
    // The row is checked before it indexes the table, so a bad row fails without a request. The
    // buffer is filled by a read and supplies the data of a write.
    return row < std::size(kRegisters) &&
           tgt_access(code, {.first_register = kRegisters[row].target_number, .buffer = words});
}

} // namespace

std::span<const RegisterDef> reg_table()
{
    return kRegisters;
}

std::optional<RegisterRow> reg_lookup(std::string_view name)
{
    // The position found is the row itself, so "r1" gives 1 and "f0" gives 37.
    for (RegisterRow row = 0; row < std::size(kRegisters); ++row)
        if (equal_ignoring_case(kRegisters[row].name, name))
            return row;
    return std::nullopt;
}

RegisterRow reg_float_view(RegisterRow row, CTypeWord type)
{
    // A floating-point value in R3 is read through row 37 + 3 = 40, which is F3. Other types, and
    // rows from 8 up, come back unchanged.
    return type.is_floating() && row < kExtendedRegisterCount ? kRowF0 + row : row;
}

bool reg_is_pc(WordAddress address)
{
    // Compares with the host's copy and asks the target nothing, so the answer is only as recent
    // as that copy.
    return address == tgt_host().pc;
}

void reg_hook_load(RegisterRow) {}

void reg_hook_store(RegisterRow) {}

std::optional<std::uint32_t> tgt_read_register(RegisterRow row)
{
    const std::optional<ExtendedWords> words = tgt_read_register40(row);
    return words ? std::optional(words->front()) : std::nullopt;
}

std::optional<ExtendedWords> tgt_read_register40(RegisterRow row)
{
    // Cleared first, so that a word the transfer does not fill reads as zero.
    ExtendedWords words{};
    return transfer(TGT_READ_REG, row, words) ? std::optional(words) : std::nullopt;
}

bool tgt_write_register(RegisterRow row, std::uint32_t value)
{
    // The second word is written as zero, so use tgt_write_register40 where all 40 bits of an F
    // row matter.
    if (!tgt_write_register40(row, {value, 0}))
        return false;
    // Done only after a successful write. Calling tgt_write_register40 directly with the PC row
    // skips this and raises WIN_F_REGISTERS alone.
    if (row == kRowPc) {
        dbg_raise_updates(WIN_F_CODE | WIN_F_STACK);
        scope_walk_call_stack();
    }
    return true;
}

bool tgt_write_register40(RegisterRow row, const ExtendedWords& value)
{
    // The transfer takes a modifiable buffer for both directions, so the caller's constant value
    // is copied.
    ExtendedWords words = value;
    if (!transfer(TGT_WRITE_REG, row, words))
        return false;
    dbg_raise_updates(WIN_F_REGISTERS);
    return true;
}

std::optional<WordAddress> tgt_read_pc()
{
    const std::optional<std::uint32_t> pc = tgt_read_register(kRowPc);
    if (!pc)
        return std::nullopt;
    // The raw value is cut to its address bits before the current page is added. If the read
    // fails, the host's copy keeps its former value.
    tgt_host().pc = addr_with_page(tgt_target(), WordAddress(*pc & kAddressMask), kCurrentPage).address;
    return tgt_host().pc;
}

} // namespace kaldran::debugger
