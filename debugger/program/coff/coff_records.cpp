// Each record's layout is stated once, as a `fields` function that a Decoder or an Encoder walks through.
#include "debugger/program/coff/coff_records.h"

#include "debugger/program/coff/ctype_word.h"
#include "platform/bytes.h"

namespace kaldran::debugger {
namespace {

unsigned byte_shift(CoffLayout layout, unsigned position, unsigned width)
{
    return kBitsPerByte * (layout.swapped ? width - 1 - position : position);
}

struct Decoder {
    CoffLayout layout;
    ByteView file;
    std::uint64_t offset;
    bool complete = true;

    ByteView take(std::size_t count)
    {
        complete = complete && offset <= file.size() && count <= file.size() - offset;
        if (!complete)
            return {};
        offset += count;
        return file.subspan(offset - count, count);
    }

    template <typename T>
    void number(T& field, unsigned width = sizeof(T))
    {
        const ByteView bytes = take(width);
        std::uint32_t value = 0;
        for (unsigned position = 0; position < bytes.size(); ++position)
            value |= std::uint32_t{bytes[position]} << byte_shift(layout, position, width);
        field = static_cast<T>(value);
    }

    void text(std::string& field, std::size_t width)
    {
        const std::string_view padded = text_of(take(width));
        field = padded.substr(0, padded.find('\0'));
    }

    void skip(std::size_t count) { take(count); }

    bool name_is_in_string_table(std::uint32_t /*name_offset*/) const
    {
        std::uint32_t first_bytes = 0;
        Decoder(*this).number(first_bytes);
        return first_bytes == 0;
    }
};

struct Encoder {
    CoffLayout layout;
    Bytes& file;

    template <typename T>
    void number(T field, unsigned width = sizeof(T))
    {
        for (unsigned position = 0; position < width; ++position)
            file.push_back(
                static_cast<std::uint8_t>(static_cast<std::uint32_t>(field) >> byte_shift(layout, position, width)));
    }

    void text(std::string field, std::size_t width)
    {
        field.resize(width);
        file.insert(file.end(), field.begin(), field.end());
    }

    void skip(std::size_t count) { file.resize(file.size() + count); }

    static bool name_is_in_string_table(std::uint32_t name_offset) { return name_offset != 0; }
};

void numbers(auto& coder, auto&... field)
{
    (coder.number(field), ...);
}

void name_field(auto& coder, std::string& name, std::uint32_t& name_offset)
{
    if (coder.name_is_in_string_table(name_offset)) {
        coder.skip(4);
        coder.number(name_offset);
    } else {
        coder.text(name, kCoffShortNameSize);
    }
}

void fields(auto& coder, CoffFileHeader& header)
{
    numbers(coder, header.version_word, header.section_count, header.time_stamp, header.symbol_offset.value,
            header.symbol_count, header.opt_header_size, header.flags);
    if (coder.layout.version != CoffVersion::Coff0)
        coder.number(header.target_id);
}

void fields(auto& coder, CoffOptHeader& header)
{
    numbers(coder, header.magic, header.version_stamp, header.text_size, header.data_size, header.bss_size,
            header.entry_point.value, header.text_start.value, header.data_start.value);
}

void fields(auto& coder, CoffSectionHeader& header)
{
    name_field(coder, header.name, header.name_offset);
    numbers(coder, header.run_address.value, header.load_address.value, header.size, header.data_offset.value,
            header.relocation_offset.value, header.line_offset.value);

    // COFF2 doubles the width of the last five fields.
    const unsigned scale = coder.layout.version == CoffVersion::Coff2 ? 2 : 1;
    coder.number(header.relocation_count, 2 * scale);
    coder.number(header.line_count, 2 * scale);
    coder.number(header.flags, 2 * scale);
    coder.skip(scale);
    coder.number(header.page, scale);
}

void fields(auto& coder, CoffSymbol& symbol)
{
    name_field(coder, symbol.name, symbol.name_offset);
    numbers(coder, symbol.value, symbol.section, symbol.type, symbol.storage, symbol.aux_count);
}

void fields(auto& coder, LineEntry& entry)
{
    numbers(coder, entry.address.value, entry.line);
}

void fields(Decoder& decoder, CoffReloc& reloc)
{
    decoder.number(reloc.address.value);
    if (decoder.layout.version == CoffVersion::Coff0) {
        std::uint16_t index = 0;
        decoder.number(index);
        reloc.symbol_index = index == UINT16_MAX ? -1 : index;
    } else {
        decoder.number(reloc.symbol_index);
    }
    decoder.skip(2);
    decoder.number(reloc.type);
}

void fields(auto& coder, std::uint32_t& string_length)
{
    coder.number(string_length);
}

void variable_fields(auto& coder, CoffAux& aux, const CoffSymbol& owner)
{
    coder.number(aux.tag_index);
    if (owner.section != kCoffNoSection || CTypeWord(owner.type).is_array()) {
        coder.number(aux.size);
    } else {
        // Two 16-bit fields, which a swapped file swaps one by one.
        auto low = static_cast<std::uint16_t>(aux.size);
        auto high = static_cast<std::uint16_t>(aux.size >> 16);
        numbers(coder, low, high);
        aux.size = std::uint32_t{high} << 16 | low;
    }
    for (std::uint16_t& dimension : aux.dimensions)
        coder.number(dimension);
}

void fields(auto& coder, CoffAux& aux, const CoffSymbol& owner)
{
    if (owner.storage == StorageClass::File) {
        coder.text(aux.file_name, kCoffSymbolSize);
        return;
    }
    if (owner.storage == StorageClass::Block || owner.storage == StorageClass::Function)
        numbers(coder, aux.save_mask, aux.line, aux.line_count, aux.frame_size, aux.next);
    else if (coff_is_tag(owner.storage) || owner.storage == StorageClass::EndOfStruct ||
             CTypeWord(owner.type).is_function())
        numbers(coder, aux.tag_index, aux.size, aux.line_offset.value, aux.next);
    else
        variable_fields(coder, aux, owner);
    coder.skip(2);
}

template <typename Record>
std::optional<Record> decode(ByteView file, std::uint64_t offset, CoffLayout layout, const auto&... owner)
{
    Decoder decoder{layout, file, offset};
    Record record{};
    fields(decoder, record, owner...);
    if (!decoder.complete)
        return std::nullopt;
    return record;
}

void encode(Bytes& file, CoffLayout layout, auto& record, const auto&... owner)
{
    Encoder encoder{layout, file};
    fields(encoder, record, owner...);
}

} // namespace

std::optional<CoffFileHeader> coff_decode_file_header(ByteView file, CoffLayout layout)
{
    return decode<CoffFileHeader>(file, 0, layout);
}

std::optional<CoffOptHeader> coff_decode_opt_header(ByteView file, std::uint64_t offset, CoffLayout layout)
{
    return decode<CoffOptHeader>(file, offset, layout);
}

std::optional<CoffSectionHeader> coff_decode_section_header(ByteView file, std::uint64_t offset, CoffLayout layout)
{
    return decode<CoffSectionHeader>(file, offset, layout);
}

std::optional<CoffSymbol> coff_decode_symbol(ByteView file, std::uint64_t offset, CoffLayout layout)
{
    return decode<CoffSymbol>(file, offset, layout);
}

std::optional<CoffAux> coff_decode_aux(ByteView file, std::uint64_t offset, CoffLayout layout, const CoffSymbol& owner)
{
    return decode<CoffAux>(file, offset, layout, owner);
}

std::optional<LineEntry> coff_decode_line(ByteView file, std::uint64_t offset, CoffLayout layout)
{
    return decode<LineEntry>(file, offset, layout);
}

std::optional<CoffReloc> coff_decode_reloc(ByteView file, std::uint64_t offset, CoffLayout layout)
{
    return decode<CoffReloc>(file, offset, layout);
}

std::optional<std::uint32_t> coff_decode_string_length(ByteView file, std::uint64_t offset, CoffLayout layout)
{
    return decode<std::uint32_t>(file, offset, layout);
}

void coff_encode(Bytes& file, CoffLayout layout, CoffFileHeader header)
{
    encode(file, layout, header);
}

void coff_encode(Bytes& file, CoffLayout layout, CoffOptHeader header)
{
    encode(file, layout, header);
}

void coff_encode(Bytes& file, CoffLayout layout, CoffSectionHeader header)
{
    encode(file, layout, header);
}

void coff_encode(Bytes& file, CoffLayout layout, CoffSymbol symbol)
{
    encode(file, layout, symbol);
}

void coff_encode(Bytes& file, CoffLayout layout, CoffAux aux, const CoffSymbol& owner)
{
    encode(file, layout, aux, owner);
}

void coff_encode(Bytes& file, CoffLayout layout, LineEntry line)
{
    encode(file, layout, line);
}

void coff_encode_string_length(Bytes& file, CoffLayout layout, std::uint32_t length)
{
    encode(file, layout, length);
}

} // namespace kaldran::debugger
