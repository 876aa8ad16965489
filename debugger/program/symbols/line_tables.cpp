#include "debugger/program/symbols/line_tables.h"

#include <utility>

namespace kaldran::debugger {
namespace {

std::optional<LineEntry> read_line_entry(const FunctionSym& function, std::uint32_t number)
{
    const CoffOffset offset(function.line_table_offset + number * kCoffLineSize);
    const auto entries = coff_read_lines(function.module->object, offset, 1);
    return entries ? std::optional(entries->front()) : std::nullopt;
}

// Up to the next function's first entry, or the end of the section's line table.
std::uint32_t count_lines(const FunctionSym& function)
{
    const CoffSectionHeader* section = sym_section(*function.module, function.section);
    if (!section)
        return 0;
    const std::int64_t limit =
        (std::int64_t{section->line_offset.value} - function.line_table_offset) / kCoffLineSize + section->line_count;
    std::uint32_t count = 0;
    while (count + 1 < limit && read_line_entry(function, count + 1).value_or(LineEntry{}).line != 0)
        ++count;
    return count;
}

} // namespace

bool sym_finish_lines(ObjectModule& module)
{
    // No two functions share line entries, so together they cannot have more than the file holds.
    std::size_t room = module.object.file.size() / kCoffLineSize;
    for (FunctionSym& function : module.functions) {
        if (function.line_table_offset == 0)
            function.line_count = 0;
        else if (function.line_count == 0)
            function.line_count = count_lines(function);
        if (function.line_count == 0)
            continue;

        const std::optional<LineEntry> first = read_line_entry(function, 1);
        const std::optional<LineEntry> last = read_line_entry(function, function.line_count);
        if (!first || !last || function.line_count > room)
            return false;
        room -= function.line_count;
        function.first_line_address = first->address;
        function.last_line_address = last->address;
    }
    return true;
}

bool sym_load_lines(FunctionSym& function)
{
    const CoffOffset after_first_entry(function.line_table_offset + kCoffLineSize);
    std::optional<std::vector<LineEntry>> lines = std::vector<LineEntry>();
    if (function.line_count > 0)
        lines = coff_read_lines(function.module->object, after_first_entry, function.line_count);
    const bool complete = lines.has_value();
    function.lines = std::move(lines).value_or(std::vector<LineEntry>());
    return complete;
}

} // namespace kaldran::debugger
