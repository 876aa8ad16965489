// The loaded object modules and the load driver.
#pragma once

#include "debugger/program/coff/coff_reader.h"
#include "debugger/program/symbols/symbols.h"

#include <cstdint>
#include <deque>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kaldran::debugger {

// The id of the program that a load command or the command line names.
constexpr int kMainModuleId = -1;

struct ObjectModule {
    std::string path; // absolute
    int id = kMainModuleId;
    CoffObject object;
    std::deque<SourceFile> files;
    // The three lists have the record read last in front.
    std::list<VariableSym> globals; // everything at file level but the statics of a source file
    std::list<FunctionSym> functions;
    std::list<TagSym> tags;
    std::unordered_map<std::string, SourceFile*> files_by_name; // as the object file spells them
    std::unordered_map<std::uint32_t, TagSym*> tags_by_index;   // merged definitions included
};

struct LoadRequest {
    std::string name; // ".out" is tried first when it has no extension
    bool load_code = true;
    bool load_symbols = true;
    bool reload_same = false; // write the code of a loaded module again and keep its tables
    int module_id = kMainModuleId;
};

// Loads a program and reports the outcome in the COMMAND window. A file that cannot be opened changes nothing; any
// later failure leaves no module.
[[nodiscard]] bool sym_load_program(const LoadRequest& request);

// The main program's entry point; nothing until one has been loaded.
std::optional<WordAddress> sym_program_entry();

// The default module for lookups is in front.
std::list<ObjectModule>& sym_modules();

// By its path, or by its file's name.
ObjectModule* sym_find_module(std::string_view name);
ObjectModule* sym_module_by_id(int id);
void sym_module_to_front(ObjectModule& module);

// Ends the life of every record of the module, and leaves the scope without a function.
void sym_free_module(ObjectModule& module);

// Changes whenever a module is freed, so that whoever keeps a record's address can tell that it may be stale.
std::uint32_t sym_generation();

// A symbol's section and its memory page; null and 0 when the number names no section.
const CoffSectionHeader* sym_section(const ObjectModule& module, int section);
std::uint16_t sym_section_page(const ObjectModule& module, int section);

// Searches again for every source file that has not been found; true when one of them now is.
bool src_search_missing_files();

// These read their table from the object file when it is absent. A damaged table is reported, and ends at the damage.
const std::vector<LineEntry>& sym_lines(FunctionSym& function);
std::list<BlockScope>& sym_blocks(FunctionSym& function); // an inner block stands before the blocks around it
const std::vector<VariableSym>& sym_members(TagSym& tag);

// Gives up one line table or block list that can be read again; false when there is none.
bool sym_release_cache();

// "$$Q30$$" and its like, in any case.
std::optional<std::int32_t> sym_builtin_constant(std::string_view name);

} // namespace kaldran::debugger
