// The records of a loaded program's symbol tables. A record keeps its place in memory until its module is freed, which
// only a load does. The one exception: a function's blocks may be released under memory pressure unless it is pinned.
#pragma once

#include "debugger/program/coff/coff_format.h"
#include "debugger/program/coff/ctype_word.h"
#include "hardware/address.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kaldran::debugger {

struct ObjectModule;
struct SourceFile;
struct TagSym;

// A variable, parameter, label, typedef, member or enumeration constant.
struct VariableSym {
    std::string name; // as the user types it: demangled, without the leading underscore
    std::string raw_name;
    std::uint32_t value = 0; // address, frame offset, register number, bit offset or constant, by storage class
    std::int16_t section = 0;
    CTypeWord type;
    StorageClass storage_class{};
    std::uint32_t size_bits = 0;
    std::vector<std::uint16_t> dimensions; // at most four, none of them 0
    const SourceFile* file = nullptr;
    std::uint32_t tag_index = 0;
    mutable TagSym* tag = nullptr;           // ask sym_tag_of
    const VariableSym* stack_copy = nullptr; // of a register parameter: the place where the caller passed it

    // Its value is an offset from its function's frame pointer.
    bool is_on_stack() const
    {
        return storage_class == StorageClass::Auto || storage_class == StorageClass::Argument ||
               storage_class == StorageClass::LastArgument;
    }
};

// A structure, union or enumeration tag.
struct TagSym {
    std::string name;
    CTypeWord type;
    std::uint32_t size_bits = 0;
    std::uint32_t member_count = 0;
    std::optional<std::vector<VariableSym>> members; // ask sym_members
    SourceFile* file = nullptr;
    std::uint32_t symbol_index = 0;
    std::vector<std::uint32_t> merged_indexes; // further definitions of the same tag
    ObjectModule* module = nullptr;
};

struct BlockScope {
    WordAddress start;
    WordAddress end; // exclusive
    std::list<VariableSym> locals;
    std::list<TagSym> tags;

    bool holds(WordAddress address) const { return start <= address && address < end; }
};

// While a copy of a function's pin exists, its blocks and their locals stay in memory. A pin may outlive its function.
using FunctionPin = std::shared_ptr<const int>;

struct FunctionSym {
    std::string name;
    std::string raw_name;
    CTypeWord type;
    std::uint32_t return_tag_index = 0;
    std::uint32_t symbol_index = 0;
    std::int16_t section = 0;
    WordAddress start;
    WordAddress end; // exclusive
    ObjectModule* module = nullptr;
    SourceFile* file = nullptr;

    int first_line = 0;
    int last_line = 0;
    WordAddress first_line_address; // where the prologue ends
    WordAddress last_line_address;
    std::uint32_t line_table_offset = 0;
    std::uint32_t line_count = 0;

    std::uint32_t save_mask = 0;  // bit n: the prologue pushes register n
    std::uint32_t frame_size = 0; // in words

    std::optional<std::vector<LineEntry>> lines; // ask sym_lines
    std::optional<std::list<BlockScope>> blocks; // ask sym_blocks

    FunctionSym* namesake = nullptr; // the ring of the module's functions with this name; itself when there is no other
    std::uint32_t visit_stamp = 0;   // 0: never the current function
    FunctionPin pin = std::make_shared<int>();

    bool holds(WordAddress address) const { return start <= address && address < end; }
    bool has_source() const;
    bool has_namesakes() const { return namesake != this; }
    // The pseudo-function that covers an assembly source file.
    bool is_assembly() const { return name == "$ASM$"; }
};

struct SourceFile {
    std::string path;                  // where the file was found, else its name as the object file gives it
    bool not_found = false;            // it could not be located or opened
    std::list<VariableSym> statics;    // declared at file level
    std::vector<int> breakpoint_lines; // a line stands here once for each breakpoint in its code
    int first_column = 0;              // the leftmost column that the FILE window shows
    long current_line = 1;             // the line that the source cache reads next
    ObjectModule* module = nullptr;    // none for a file that is no part of the program
};

inline bool FunctionSym::has_source() const
{
    return file && !file->not_found;
}

} // namespace kaldran::debugger
