// Reads a COFF file: its headers, symbols and line entries, and its sections into DSP memory. No count, offset or
// index in the file is trusted.
#pragma once

#include "debugger/program/coff/coff_format.h"
#include "platform/bytes.h"

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace kaldran::debugger {

// Nothing is relocated and the tables lie in the file's own bytes, so the reader itself never reports 3, 5 or 6.
enum class CoffError : std::uint8_t {
    None = 0,
    Read = 1,
    Version = 2,
    NoRelocation = 3,
    Symbols = 4,
    Memory = 5,
    Placement = 6,
    Write = 7,
    ByteOrder = 9,
};

// What the debugger prints for a failed load; it begins with "\r".
std::string_view coff_error_text(CoffError error);

// What sets one program's reader apart from another's.
struct CoffDialect {
    bool coff0_only; // and only with the target id as its version word
    bool refuses_big_endian;
    std::size_t shown_name_length; // of a section, in the verbose messages
};

constexpr CoffDialect kCoffDebuggerDialect = {
    .coff0_only = false, .refuses_big_endian = true, .shown_name_length = std::string::npos};
constexpr CoffDialect kCoffEmuloadDialect = {
    .coff0_only = true, .refuses_big_endian = false, .shown_name_length = kCoffShortNameSize};

// One object file. It keeps the file's bytes, so symbols that are read on first use still match the rest when the file
// has been rebuilt or removed meanwhile. The caller sets `file`; coff_read_headers fills in the other fields.
struct CoffObject {
    Bytes file;
    CoffLayout layout;
    CoffFileHeader header;
    std::optional<CoffOptHeader> opt_header; // without it the program has no entry point
    std::vector<CoffSectionHeader> sections;
    std::uint64_t string_offset = 0;
    std::uint32_t string_length = 0; // 0: no string table
};

// What the caller wants of a read. A step whose hook is empty is left out.
struct CoffHooks {
    CoffDialect dialect = kCoffDebuggerDialect;

    // The symbol pass, which goes through the table with coff_read_symbol.
    std::function<bool()> read_symbols;

    // Writes at most kCoffChunkWords to DSP memory. The section gives the page and the flags.
    std::function<bool(const CoffSectionHeader&, WordAddress, std::span<const std::uint32_t>)> write;

    // Fills the section's `size` words at its load address with zeros. Needed with `write`.
    std::function<bool(const CoffSectionHeader&)> clear;
    bool clear_bss = false;

    // Takes the verbose messages.
    std::function<void(std::string_view)> message;
};

constexpr std::uint32_t kCoffChunkWords = 128;

// The three steps below, in order, up to the first that fails. What was written to the DSP by then stays written.
[[nodiscard]] CoffError coff_read_object(CoffObject& object, const CoffHooks& hooks);

[[nodiscard]] CoffError coff_read_headers(CoffObject& object, const CoffHooks& hooks);
[[nodiscard]] CoffError coff_read_symbols(const CoffHooks& hooks);
[[nodiscard]] CoffError coff_load_sections(const CoffObject& object, const CoffHooks& hooks);

// Zeroes every section header, and keeps their number.
void util_clear_section_table(CoffObject& object);

struct CoffEntry {
    CoffSymbol symbol;  // with its whole name
    CoffAux aux;        // all 0 when the symbol has none
    std::uint32_t next; // the index of the symbol that follows: always above this one's
};

// None when the index, the auxiliary entry or the name lies outside its table or the file.
std::optional<CoffEntry> coff_read_symbol(const CoffObject& object, std::uint32_t index);

// None when the entries do not all lie inside the file.
std::optional<std::vector<LineEntry>> coff_read_lines(const CoffObject& object, CoffOffset offset, std::uint32_t count);

} // namespace kaldran::debugger
