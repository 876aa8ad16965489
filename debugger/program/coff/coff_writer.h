// Writes a COFF file: for the MS command and for the build-time assembler.
#pragma once

#include "debugger/program/coff/coff_format.h"
#include "platform/bytes.h"

#include <vector>

namespace kaldran::debugger {

// The caller gives the header's name, addresses, flags and page. A section with kCoffSectionBss has no raw data and
// keeps the header's size; any other takes its size from `words`.
struct CoffOutputSection {
    CoffSectionHeader header;
    std::vector<std::uint32_t> words;
    std::vector<LineEntry> lines;
};

// With an auxiliary entry a symbol takes two indexes of the table.
struct CoffOutputSymbol {
    CoffSymbol symbol;
    std::optional<CoffAux> aux;
};

// The caller gives the header's time stamp and flags.
struct CoffOutput {
    CoffLayout layout;
    CoffFileHeader header;
    std::optional<CoffOptHeader> opt_header;
    std::vector<CoffOutputSection> sections;
    std::vector<CoffOutputSymbol> symbols;
};

// Works out every count and file offset, a function's line-table offset included, and moves long names to the string
// table. The order is headers, raw data, line entries, symbols, strings; without symbols the last two are left out.
Bytes coff_write(CoffOutput output);

} // namespace kaldran::debugger
