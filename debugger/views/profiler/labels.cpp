/*
 * Turns addresses and areas into text by looking up the function, the C line and the label at an
 * address, with the bare number as the last resort. Source areas that are not functions are named
 * by file and line if their function is found, the others by address through prof_addr_label.
 */
#include "debugger/views/profiler/labels.h"

#include "debugger/program/symbols/lookup.h"
#include "debugger/program/symbols/scope.h"
#include "debugger/shell/language/lexer/paths.h"
#include "platform/file_names.h"

namespace kaldran::debugger {
namespace {

// With the hyphen these make 9 + 1 + 8 = 18 characters, which fit into the 19 of
// kShortLabelLength.
constexpr std::size_t kRangeStartLength = 9;
constexpr std::size_t kRangeEndLength = 8;

std::string file_name_of(const FunctionSym& function)
{
    return function.file != nullptr ? std::string(file_part(path_folded(function.file->path))) : std::string();
}

std::string source_label(const ProfileArea& area, FunctionSym& function)
{
    const std::string label =
        pc_format("<%s>#%u", path_split(file_name_of(function)).name, scope_line_at(function, area.start).line);
    return area.has(PROF_AREA_RANGE) ? label + pc_format("-%u", scope_line_at(function, area.end - 1).line) : label;
}

std::string address_label(const ProfileArea& area)
{
    if (area.has(PROF_AREA_RANGE))
        return prof_addr_label(area.start, kRangeStartLength) + "-" + prof_addr_label(area.end, kRangeEndLength);
    return prof_addr_label(area.start, kShortLabelLength);
}

} // namespace

std::optional<std::string> prof_label_at(WordAddress address)
{
    FunctionSym* function = sym_function_at(address);
    // A label found within the function wins over one found without it.
    const VariableSym* label = function != nullptr ? sym_label_at(function, address) : nullptr;
    if (label == nullptr)
        label = sym_label_at(nullptr, address);
    return label != nullptr ? std::optional(label->name) : std::nullopt;
}

std::string prof_addr_label(WordAddress address, std::size_t length)
{
    const FunctionSym* function = sym_function_at(address);
    // Only the function's first word gets its name; an address further in goes on to the labels.
    if (function != nullptr && function->start == address)
        return pc_format("%s()", function->name).substr(0, length);
    return prof_label_at(address).value_or(pc_format("%08lx", address)).substr(0, length);
}

std::string prof_addr_describe(WordAddress address, std::size_t length)
{
    std::string text = pc_format("%08lx", address);
    if (FunctionSym* function = sym_function_at(address)) {
        const LineSpan line = scope_line_at(*function, address);
        text += pc_format(" %s, %s line %d, \"%s\"", function->name, line.start == address ? "at" : "in", line.line,
                          file_name_of(*function));
    } else if (const std::optional<std::string> label = prof_label_at(address)) {
        text += pc_format("  \t%s", *label);
    }
    return text.substr(0, length);
}

std::string prof_area_label(const ProfileArea& area, std::size_t length)
{
    const bool by_lines = area.level == CodeLevel::Source && !area.has(PROF_AREA_FUNC);
    FunctionSym* function = by_lines ? sym_function_at(area.start, FunctionKinds::WithAssembly) : nullptr;
    std::string label = function != nullptr ? source_label(area, *function) : address_label(area);
    // This both pads and cuts, so the labels compared in the view all have the same width.
    label.resize(length, ' ');
    return label;
}

} // namespace kaldran::debugger
