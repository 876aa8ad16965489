// The records of a COFF object file, versions 0, 1 and 2. Addresses and sizes of sections count DSP words.
#pragma once

#include "hardware/address.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kaldran::debugger {

// Counts bytes from the start of the file, in the 32 bits that a record has for it.
using CoffOffset = Address<struct CoffOffsetKind>;

enum class CoffVersion : std::uint8_t { Coff0, Coff1, Coff2 };

// COFF0 files begin with the target id itself; later versions carry it in a field of its own.
constexpr std::uint16_t kCoffTargetId = 0x0093;
constexpr std::uint16_t kCoff0VersionWord = 0x00C0;
constexpr std::uint16_t kCoff1VersionWord = 0x00C1;
constexpr std::uint16_t kCoff2VersionWord = 0x00C2;

constexpr std::optional<CoffVersion> coff_version(std::uint16_t version_word)
{
    switch (version_word) {
    case kCoffTargetId:
    case kCoff0VersionWord:
        return CoffVersion::Coff0;
    case kCoff1VersionWord:
        return CoffVersion::Coff1;
    case kCoff2VersionWord:
        return CoffVersion::Coff2;
    default:
        return std::nullopt;
    }
}

// How a file's records are written. In a swapped file every field has its high byte first; section data never do.
struct CoffLayout {
    CoffVersion version = CoffVersion::Coff2;
    bool swapped = false;

    constexpr std::uint32_t file_header_size() const { return version == CoffVersion::Coff0 ? 20 : 22; }
    constexpr std::uint32_t section_header_size() const { return version == CoffVersion::Coff2 ? 48 : 40; }
};

constexpr std::uint16_t kCoffOptHeaderSize = 28;
constexpr std::uint32_t kCoffSymbolSize = 18; // an auxiliary entry has the same size
constexpr std::uint32_t kCoffLineSize = 6;
constexpr std::size_t kCoffShortNameSize = 8;

// The string table begins with its own length, and name offsets count from there.
constexpr std::uint32_t kCoffStringLengthSize = 4;

constexpr std::uint16_t kCoffFileNoRelocation = 0x0001;
constexpr std::uint16_t kCoffFileExecutable = 0x0002;
constexpr std::uint16_t kCoffFileLittleEndian = 0x0100;
constexpr std::uint16_t kCoffFileBigEndian = 0x0200;
constexpr std::uint16_t kCoffFileDuplicatesRemoved = 0x1000;

struct CoffFileHeader {
    std::uint16_t version_word = kCoff2VersionWord;
    std::uint16_t section_count = 0;
    std::uint32_t time_stamp = 0;
    CoffOffset symbol_offset;
    std::uint32_t symbol_count = 0; // auxiliary entries included
    std::uint16_t opt_header_size = 0;
    std::uint16_t flags = 0;
    std::uint16_t target_id = kCoffTargetId;
};

constexpr std::uint16_t kCoffOptMagic = 0x0108;

struct CoffOptHeader {
    std::uint16_t magic = kCoffOptMagic;
    std::uint16_t version_stamp = 0;
    std::uint32_t text_size = 0;
    std::uint32_t data_size = 0;
    std::uint32_t bss_size = 0;
    WordAddress entry_point;
    WordAddress text_start;
    WordAddress data_start;
};

constexpr std::uint32_t kCoffSectionDummy = 0x01;
constexpr std::uint32_t kCoffSectionNoLoad = 0x02;
constexpr std::uint32_t kCoffSectionCopy = 0x10;
constexpr std::uint32_t kCoffSectionText = 0x20;
constexpr std::uint32_t kCoffSectionData = 0x40;
constexpr std::uint32_t kCoffSectionBss = 0x80;

// Here and in a symbol, a name of more than eight characters lies in the string table at `name_offset`. Decoding the
// record leaves such a name empty; the reader fills it in.
struct CoffSectionHeader {
    std::string name;
    std::uint32_t name_offset = 0;
    WordAddress run_address;  // the physical address
    WordAddress load_address; // the virtual address, where every loader puts the data
    std::uint32_t size = 0;
    CoffOffset data_offset; // 0: no raw data
    CoffOffset relocation_offset;
    CoffOffset line_offset;
    std::uint32_t relocation_count = 0;
    std::uint32_t line_count = 0;
    std::uint32_t flags = 0;
    std::uint16_t page = 0;
};

enum class StorageClass : std::uint8_t {
    None = 0,
    Auto = 1,
    External = 2,
    Static = 3,
    Register = 4,
    Label = 6,
    StructMember = 8,
    Argument = 9,
    StructTag = 10,
    UnionMember = 11,
    UnionTag = 12,
    Typedef = 13,
    EnumTag = 15,
    EnumConstant = 16,
    RegisterParameter = 17,
    BitField = 18,
    StaticLabel = 20,
    ExternalLabel = 21,
    PlacedData = 23,   // lies at its value, like an external
    LastArgument = 27, // the last named one of a variable argument list
    Block = 100,       // ".bb" and ".eb"
    Function = 101,    // ".bf" and ".ef"
    EndOfStruct = 102,
    File = 103,
};

constexpr bool coff_is_tag(StorageClass storage)
{
    return storage == StorageClass::StructTag || storage == StorageClass::UnionTag || storage == StorageClass::EnumTag;
}

// Section numbers above 0 count the file's sections from 1.
constexpr std::int16_t kCoffNoSection = 0;
constexpr std::int16_t kCoffAbsoluteSection = -1;
constexpr std::int16_t kCoffDebugSection = -2;

struct CoffSymbol {
    std::string name;
    std::uint32_t name_offset = 0;
    std::uint32_t value = 0;
    std::int16_t section = kCoffNoSection;
    std::uint16_t type = 0; // a CTypeWord
    StorageClass storage = StorageClass::None;
    std::uint8_t aux_count = 0;
};

// An auxiliary entry. Its symbol decides which of the fields it has; the others are 0.
struct CoffAux {
    std::uint32_t tag_index = 0;               // typed symbols, functions, end of structure
    std::uint32_t size = 0;                    // in bits; a function's in words
    std::array<std::uint16_t, 4> dimensions{}; // typed symbols
    CoffOffset line_offset;                    // functions
    std::uint32_t next = 0;                    // functions, tags, ".bf", ".bb": the index after the closing symbol
    std::uint32_t save_mask = 0;               // ".bf": the registers that the function saves
    std::uint32_t frame_size = 0;              // ".bf"
    std::uint16_t line = 0;                    // ".bf", ".ef", ".bb", ".eb"
    std::uint16_t line_count = 0;              // ".bf"
    std::string file_name;                     // files; in COFF2 the symbol's own name counts instead
};

// A function's first entry has line 0, and its symbol's index in place of an address.
struct LineEntry {
    WordAddress address;
    std::uint16_t line = 0; // 1 is the function's first line
};

// Every section is loaded where it was linked, so nothing in the kit applies these.
struct CoffReloc {
    WordAddress address;
    std::int32_t symbol_index = 0; // -1: relative to the section itself
    std::uint16_t type = 0;
};

} // namespace kaldran::debugger
