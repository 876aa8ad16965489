/*
 * Builds the tables that tie bits in emulator memory to their places in the data path, and
 * downloads them for the family in emu.family. The tables work in pairs: entry n of one and entry
 * n of its partner name the same bit, so both must list the bits in the same order. A run of
 * registers then comes down to a first entry and a bit count, which emu_register_layout works out.
 * The family must be identified before the tables are loaded, and the reset image needs them
 * loaded.
 */
#include "debugger/target/emulation/work_area.h"

#include "debugger/target/emulation/scan_operations.h"

#include <bit>
#include <vector>

namespace kaldran::debugger {
namespace {

using PositionTable = std::vector<std::uint16_t>;

constexpr std::uint32_t kRegisterAreaWords = 128;

constexpr unsigned kDspFamilies = static_cast<unsigned>(DspFamily::Qdsp32) + 1;

// Only the first control bit is set, which is the one that asks for a reset.
constexpr std::array<std::uint32_t, 5> kInitialVector = {1U << kScanResetBit};

void append_range(PositionTable& table, unsigned first, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        table.push_back(static_cast<std::uint16_t>(first + i));
}

void append_path_bits(PositionTable& table, const ScanField& field)
{
    // The lowest held bit lies at field.top and the next ones count down from there. With top 40
    // and held 0x0B the entries are 40, 39 and 38.
    for (int i = 0; i < std::popcount(field.held); ++i)
        table.push_back(static_cast<std::uint16_t>(field.top - i));
}

PositionTable register_table(const ScanFamily& family)
{
    PositionTable table;
    for (unsigned number = 0; number < kScanRegisterCount; ++number) {
        // Clearing the lowest set bit on each turn gives the held bits in rising order, as in
        // path_table. Register 2 with held 0x0B gives 64, 65 and 67.
        for (std::uint32_t held = family.fields[number].held; held != 0; held &= held - 1)
            append_range(table, number * kWordBits + std::countr_zero(held), 1);
    }
    return table;
}

PositionTable path_table(const ScanFamily& family)
{
    PositionTable table;
    for (const ScanField& field : family.fields)
        append_path_bits(table, field);
    return table;
}

PositionTable vector_table()
{
    PositionTable table;
    append_range(table, 0, kScanControlBits);
    append_range(table, kWordBits, 2 * kWordBits); // the address and the instruction
    // Counts from 0 again because these entries are places in the data buffer, not in the
    // injection vector.
    append_range(table, 0, 2 * kWordBits);         // two words of the data buffer
    return table;
}

PositionTable injection_table(const ScanFamily& family)
{
    PositionTable table(family.control_bits.begin(), family.control_bits.end());
    // The order must stay that of vector_table and of the entry offsets in the header, which allow
    // 32 entries for each of these registers.
    for (const ScanRegister number : {kScanAr0, kScanIns, kScanR0, kScanR1})
        append_path_bits(table, family.fields[number]);
    return table;
}

struct ScanTables {
    PositionTable registers;
    PositionTable path;
    PositionTable vector;
    PositionTable injection;
};

ScanTables scan_tables(const ScanFamily& family)
{
    return {register_table(family), path_table(family), vector_table(), injection_table(family)};
}

bool load_table(EmuState& emu, PositionTable& table, EmuWorkArea offset)
{
    // The zero goes behind the last real entry, so no entry number moves.
    table.push_back(0);
    return emu_download_halves(emu, table, offset);
}

} // namespace

RegScanLayout emu_register_layout(DspFamily family, unsigned first, unsigned last)
{
    // For each family, the first entry of each register, and the number of entries.
    using FirstEntries = std::array<std::uint32_t, kScanRegisterCount + 1>;
    static const std::array<FirstEntries, kDspFamilies> kFirstEntries = [] {
        std::array<FirstEntries, kDspFamilies> entries{};
        for (unsigned kind = 0; kind < kDspFamilies; ++kind) {
            const ScanFamily& fields = scan_family(static_cast<DspFamily>(kind));
            for (unsigned number = 0; number < kScanRegisterCount; ++number)
                entries[kind][number + 1] = entries[kind][number] + std::popcount(fields.fields[number].held);
        }
        return entries;
    }();
    const FirstEntries& entries = kFirstEntries[static_cast<unsigned>(family)];
    // The sums have one element more than there are registers, so last may be the final register.
    // If registers 0 and 1 hold 32 and 8 bits, the sums start 0, 32, 40, and register 1 alone
    // gives first entry 32 and 8 bits.
    return {.first_entry = entries[first], .bits = entries[last + 1] - entries[first]};
}

bool emu_load_scan_tables(EmuState& emu)
{
    ScanTables tables = scan_tables(scan_family(emu.family));
    return load_table(emu, tables.vector, kVectorTable) && emu_download(emu, kInitialVector, kInjectionVector) &&
           load_table(emu, tables.registers, kRegisterTable) && load_table(emu, tables.injection, kInjectionTable) &&
           load_table(emu, tables.path, kPathTable) && emu_fill_area(emu, 0, kRegisterAreaWords, kRegisterArea);
}

} // namespace kaldran::debugger
