/*
 * Turns a CoffOutput into the bytes of a COFF file in two passes. The first fills in name offsets,
 * counts and file offsets, each placing step starting at the offset where the one before it ended.
 * The second appends the records and data in that same order. Nothing compares the two passes, so
 * a change to the order or size of a part has to be made in both.
 */
#include "debugger/program/coff/coff_writer.h"

#include "debugger/program/coff/coff_records.h"

#include <map>

namespace kaldran::debugger {
namespace {

// In the form that every loader of the kit accepts.
constexpr std::uint16_t kVersionWords[] = {kCoffTargetId, kCoff1VersionWord, kCoff2VersionWord};

std::uint32_t count_of(const auto& items)
{
    return static_cast<std::uint32_t>(items.size());
}

// Returns the string table, without its length.
std::string place_long_names(CoffOutput& output)
{
    std::string strings;
    const auto place = [&strings](auto& record) {
        if (record.name.size() <= kCoffShortNameSize)
            return;
        // Offsets count from the length field in front of the strings, so even the first one is
        // not 0, which coff_encode takes to mean that there is no offset.
        record.name_offset = kCoffStringLengthSize + count_of(strings);
        strings += record.name + '\0';
    };
    for (CoffOutputSection& section : output.sections)
        place(section.header);
    for (CoffOutputSymbol& entry : output.symbols)
        place(entry.symbol);
    return strings;
}

CoffOffset place_raw_data(CoffOutput& output, CoffOffset offset)
{
    for (CoffOutputSection& section : output.sections) {
        if (section.header.flags & kCoffSectionBss) {
            // The words must go, since coff_write appends whatever words a section still holds,
            // and the offsets after them would then be wrong.
            section.words.clear();
            continue;
        }
        section.header.size = count_of(section.words);
        section.header.data_offset = offset;
        offset += section.header.size * kBytesPerWord;
    }
    return offset;
}

// By the index of a function's symbol.
using LineOffsets = std::map<std::uint32_t, CoffOffset>;

CoffOffset place_lines(CoffOutput& output, CoffOffset offset, LineOffsets& functions)
{
    for (CoffOutputSection& section : output.sections) {
        section.header.line_count = count_of(section.lines);
        section.header.line_offset = section.lines.empty() ? CoffOffset() : offset;
        for (const LineEntry& entry : section.lines) {
            if (entry.line == 0)
                functions[entry.address.value] = offset;
            offset += kCoffLineSize;
        }
    }
    return offset;
}

void place_symbols(CoffOutput& output, CoffOffset offset, const LineOffsets& functions)
{
    // An auxiliary entry uses up an index too: three symbols of which the first and the last have
    // one get the indexes 0, 2 and 3, and the count becomes 5.
    std::uint32_t index = 0;
    for (CoffOutputSymbol& entry : output.symbols) {
        if (const auto function = functions.find(index); function != functions.end() && entry.aux)
            entry.aux->line_offset = function->second;
        entry.symbol.aux_count = entry.aux ? 1 : 0;
        index += 1U + entry.symbol.aux_count;
    }
    output.header.symbol_count = index;
    output.header.symbol_offset = index != 0 ? offset : CoffOffset();
}

void lay_out(CoffOutput& output)
{
    CoffFileHeader& header = output.header;
    header.version_word = kVersionWords[static_cast<std::size_t>(output.layout.version)];
    header.section_count = static_cast<std::uint16_t>(output.sections.size());
    header.opt_header_size = output.opt_header ? kCoffOptHeaderSize : 0;

    const CoffOffset data(output.layout.file_header_size() + header.opt_header_size +
                          header.section_count * output.layout.section_header_size());
    const CoffOffset lines = place_raw_data(output, data);
    // Filled by place_lines and read by place_symbols, so the lines have to be placed first.
    LineOffsets functions;
    const CoffOffset symbols = place_lines(output, lines, functions);
    place_symbols(output, symbols, functions);
}

} // namespace

Bytes coff_write(CoffOutput output)
{
    // Comes before any encoding, as the section and symbol records carry the name offsets set
    // here.
    const std::string strings = place_long_names(output);
    lay_out(output);

    const CoffLayout layout = output.layout;
    Bytes file;
    coff_encode(file, layout, output.header);
    if (output.opt_header)
        coff_encode(file, layout, *output.opt_header);
    for (const CoffOutputSection& section : output.sections)
        coff_encode(file, layout, section.header);
    for (const CoffOutputSection& section : output.sections)
        for (const std::uint32_t word : section.words)
            append_le32(file, word);
    for (const CoffOutputSection& section : output.sections)
        for (const LineEntry& entry : section.lines)
            coff_encode(file, layout, entry);
    for (const CoffOutputSymbol& entry : output.symbols) {
        coff_encode(file, layout, entry.symbol);
        if (entry.aux)
            coff_encode(file, layout, *entry.aux, entry.symbol);
    }
    if (!output.symbols.empty()) {
        coff_encode_string_length(file, layout, kCoffStringLengthSize + count_of(strings));
        file.insert(file.end(), strings.begin(), strings.end());
    }
    return file;
}

} // namespace kaldran::debugger
