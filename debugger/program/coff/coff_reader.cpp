#include "debugger/program/coff/coff_reader.h"

#include "debugger/program/coff/coff_records.h"
#include "platform/format.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

// Any number of entries can refer to one string, so without a limit a small file could fill all memory with copies.
constexpr std::size_t kLongestName = 2048;

std::optional<CoffLayout> find_layout(ByteView file, const CoffDialect& dialect)
{
    for (const bool swapped : {false, true}) {
        const auto header = coff_decode_file_header(file, {CoffVersion::Coff0, swapped});
        if (!header || (dialect.coff0_only && header->version_word != kCoffTargetId))
            continue;
        if (const auto version = coff_version(header->version_word))
            return CoffLayout{*version, swapped};
    }
    return std::nullopt;
}

CoffError read_file_header(CoffObject& object, const CoffDialect& dialect)
{
    const CoffLayout widest = {dialect.coff0_only ? CoffVersion::Coff0 : CoffVersion::Coff2};
    if (object.file.size() < widest.file_header_size())
        return CoffError::Read;

    const auto layout = find_layout(object.file, dialect);
    const auto header = layout ? coff_decode_file_header(object.file, *layout) : std::nullopt;
    if (!layout || !header)
        return CoffError::Version;
    object.layout = *layout;
    object.header = *header;

    if (dialect.refuses_big_endian && header->flags & kCoffFileBigEndian)
        return CoffError::ByteOrder;
    return header->target_id == kCoffTargetId ? CoffError::None : CoffError::Version;
}

bool read_opt_header(CoffObject& object)
{
    if (object.header.opt_header_size != kCoffOptHeaderSize)
        return true;
    object.opt_header = coff_decode_opt_header(object.file, object.layout.file_header_size(), object.layout);
    return object.opt_header.has_value();
}

std::uint64_t symbol_offset(const CoffObject& object, std::uint32_t index)
{
    return object.header.symbol_offset.value + std::uint64_t{index} * kCoffSymbolSize;
}

// A file may end with its symbols; one that has a string table must hold all of it.
bool coff_read_strings(CoffObject& object, const CoffHooks& hooks)
{
    if (object.header.symbol_count == 0)
        return true;
    object.string_offset = symbol_offset(object, object.header.symbol_count);
    const auto stored = coff_decode_string_length(object.file, object.string_offset, object.layout);
    if (!stored)
        return true;

    const std::uint32_t length = std::max(*stored, kCoffStringLengthSize);
    if (hooks.message)
        hooks.message(pc_format("   %ld symbols.  String table size=%ld\n", object.header.symbol_count,
                                length - kCoffStringLengthSize));
    if (length > object.file.size() - object.string_offset)
        return false;
    object.string_length = length;
    return true;
}

// Fetches the name of a symbol or section when it lies in the string table.
bool coff_symbol_name(const CoffObject& object, auto& record)
{
    if (record.name_offset == 0)
        return true;
    if (record.name_offset < kCoffStringLengthSize || record.name_offset >= object.string_length)
        return false;
    const std::string_view strings = text_of(object.file).substr(object.string_offset, object.string_length);
    const std::string_view rest = strings.substr(record.name_offset, kLongestName);
    record.name = rest.substr(0, rest.find('\0'));
    return true;
}

bool read_section_headers(CoffObject& object)
{
    std::uint64_t offset = object.layout.file_header_size() + object.header.opt_header_size;
    while (object.sections.size() < object.header.section_count) {
        auto section = coff_decode_section_header(object.file, offset, object.layout);
        if (!section || !coff_symbol_name(object, *section))
            return false;
        object.sections.push_back(std::move(*section));
        offset += object.layout.section_header_size();
    }
    return true;
}

} // namespace

std::string_view coff_error_text(CoffError error)
{
    switch (error) {
    case CoffError::NoRelocation:
    case CoffError::Placement:
        return "\rCannot relocate object";
    case CoffError::Memory:
        return "\rString table exceeds 64K";
    case CoffError::Write:
        return "\rCheck memory map";
    case CoffError::ByteOrder:
        return "\rObject file endianess conflicts with target";
    default:
        return "\rInvalid object file";
    }
}

CoffError coff_read_object(CoffObject& object, const CoffHooks& hooks)
{
    if (const CoffError error = coff_read_headers(object, hooks); error != CoffError::None)
        return error;
    if (const CoffError error = coff_read_symbols(hooks); error != CoffError::None)
        return error;
    return coff_load_sections(object, hooks);
}

CoffError coff_read_headers(CoffObject& object, const CoffHooks& hooks)
{
    object = {.file = std::move(object.file)};
    if (const CoffError error = read_file_header(object, hooks.dialect); error != CoffError::None)
        return error;
    if (!read_opt_header(object) || !coff_read_strings(object, hooks) || !read_section_headers(object))
        return CoffError::Read;

    if (hooks.message)
        hooks.message(pc_format("   %d sections, %s format, %s data\n   %s\n", object.header.section_count,
                                object.layout.swapped ? "swapped" : "unswapped",
                                object.header.flags & kCoffFileBigEndian ? "big-E" : "little-E", "No reloc"));
    return CoffError::None;
}

CoffError coff_read_symbols(const CoffHooks& hooks)
{
    return !hooks.read_symbols || hooks.read_symbols() ? CoffError::None : CoffError::Symbols;
}

void util_clear_section_table(CoffObject& object)
{
    object.sections.assign(object.sections.size(), {});
}

std::optional<CoffEntry> coff_read_symbol(const CoffObject& object, std::uint32_t index)
{
    if (index >= object.header.symbol_count)
        return std::nullopt;
    auto symbol = coff_decode_symbol(object.file, symbol_offset(object, index), object.layout);
    if (!symbol || symbol->aux_count >= object.header.symbol_count - index || !coff_symbol_name(object, *symbol))
        return std::nullopt;

    auto aux = symbol->aux_count == 0
                   ? CoffAux{}
                   : coff_decode_aux(object.file, symbol_offset(object, index + 1), object.layout, *symbol);
    if (!aux)
        return std::nullopt;
    const std::uint32_t next = index + 1 + symbol->aux_count;
    return CoffEntry{std::move(*symbol), std::move(*aux), next};
}

std::optional<std::vector<LineEntry>> coff_read_lines(const CoffObject& object, CoffOffset offset, std::uint32_t count)
{
    std::vector<LineEntry> lines;
    while (lines.size() < count) {
        const auto entry = coff_decode_line(object.file, offset.value + lines.size() * kCoffLineSize, object.layout);
        if (!entry)
            return std::nullopt;
        lines.push_back(*entry);
    }
    return lines;
}

} // namespace kaldran::debugger
