// COFF records to and from their bytes.
#pragma once

#include "debugger/program/coff/coff_format.h"
#include "platform/bytes.h"

namespace kaldran::debugger {

// Each decodes the record at `offset`, and gives none when the record does not lie wholly inside `file`. Nothing in a
// record is checked.
std::optional<CoffFileHeader> coff_decode_file_header(ByteView file, CoffLayout layout);
std::optional<CoffOptHeader> coff_decode_opt_header(ByteView file, std::uint64_t offset, CoffLayout layout);
std::optional<CoffSectionHeader> coff_decode_section_header(ByteView file, std::uint64_t offset, CoffLayout layout);
std::optional<CoffSymbol> coff_decode_symbol(ByteView file, std::uint64_t offset, CoffLayout layout);
std::optional<CoffAux> coff_decode_aux(ByteView file, std::uint64_t offset, CoffLayout layout, const CoffSymbol& owner);
std::optional<LineEntry> coff_decode_line(ByteView file, std::uint64_t offset, CoffLayout layout);
std::optional<CoffReloc> coff_decode_reloc(ByteView file, std::uint64_t offset, CoffLayout layout);
std::optional<std::uint32_t> coff_decode_string_length(ByteView file, std::uint64_t offset, CoffLayout layout);

// Each appends the record to `file`. A name is written as its `name_offset` when that is not 0.
void coff_encode(Bytes& file, CoffLayout layout, CoffFileHeader header);
void coff_encode(Bytes& file, CoffLayout layout, CoffOptHeader header);
void coff_encode(Bytes& file, CoffLayout layout, CoffSectionHeader header);
void coff_encode(Bytes& file, CoffLayout layout, CoffSymbol symbol);
void coff_encode(Bytes& file, CoffLayout layout, CoffAux aux, const CoffSymbol& owner);
void coff_encode(Bytes& file, CoffLayout layout, LineEntry line);
void coff_encode_string_length(Bytes& file, CoffLayout layout, std::uint32_t length);

} // namespace kaldran::debugger
