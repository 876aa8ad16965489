#include "debugger/program/symbols/modules.h"

#include "debugger/program/symbols/line_tables.h"
#include "debugger/program/symbols/scope.h"
#include "debugger/program/symbols/source_cache.h"
#include "debugger/program/symbols/symbol_reader.h"
#include "debugger/shell/language/lexer/paths.h"
#include "debugger/shell/settings/hooks.h"
#include "debugger/shell_calls/shell_calls.h"
#include "platform/search.h"
#include "platform/text.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

struct ModuleList {
    std::list<ObjectModule> modules;
    std::uint32_t generation = 0;
    // Memory can run out while a caller still holds the table that it asked for last.
    const FunctionSym* in_use = nullptr;
};

ModuleList loaded;

struct BuiltinConstant {
    std::string_view name;
    std::int8_t value;
};

constexpr BuiltinConstant kBuiltinConstants[] = {
    {"$$DUM$$", 0}, {"$$EMU$$", 1}, {"$$MON$$", 0}, {"$$RT$$", 0}, {"$$SIM$$", 0}, {"$$Q30$$", 1},
};

std::list<ObjectModule>::iterator place_of(const ObjectModule& module)
{
    return std::ranges::find(loaded.modules, &module, [](const ObjectModule& listed) { return &listed; });
}

void src_free_files(ObjectModule& module)
{
    for (SourceFile& file : module.files) {
        view_file_forget(file);
        src_close(&file);
    }
}

template <typename Table, typename Owner>
Table& load_on_first_use(std::optional<Table>& table, bool (*load)(Owner&), Owner& owner)
{
    if (!table && !load(owner))
        cmd_print(ERROR_MSG, coff_error_text(CoffError::Symbols));
    return table ? *table : table.emplace();
}

template <typename Table>
Table& function_table(FunctionSym& function, std::optional<Table>& table, bool (*load)(FunctionSym&))
{
    loaded.in_use = &function;
    const bool traced = !table && dbg_shell().debug_level != 0;
    if (traced)
        dbg_hook_function(function);
    Table& result = load_on_first_use(table, load, function);
    if (traced)
        dbg_hook_function(function);
    return result;
}

bool is_releasable(const FunctionSym& function)
{
    const bool pinned = function.pin.use_count() > 1;
    return &function != scope_function() && &function != loaded.in_use &&
           (function.lines || (function.blocks && !pinned));
}

FunctionSym* least_recently_visited(ObjectModule& module)
{
    FunctionSym* victim = nullptr;
    for (FunctionSym& function : module.functions)
        if (is_releasable(function) && (!victim || function.visit_stamp < victim->visit_stamp))
            victim = &function;
    return victim;
}

} // namespace

std::list<ObjectModule>& sym_modules()
{
    return loaded.modules;
}

ObjectModule* sym_find_module(std::string_view name)
{
    const std::string wanted = path_folded(name);
    for (ObjectModule& module : loaded.modules) {
        const std::string path = path_folded(module.path);
        if (path == wanted || (!path_has_ext(name) && path_split(path).name == wanted))
            return &module;
    }
    return nullptr;
}

ObjectModule* sym_module_by_id(int id)
{
    return find_by(loaded.modules, &ObjectModule::id, id);
}

void sym_module_to_front(ObjectModule& module)
{
    loaded.modules.splice(loaded.modules.begin(), loaded.modules, place_of(module));
}

void sym_free_module(ObjectModule& module)
{
    scope_clear();
    src_free_files(module);
    loaded.in_use = nullptr;
    ++loaded.generation;
    loaded.modules.erase(place_of(module));
}

std::uint32_t sym_generation()
{
    return loaded.generation;
}

const CoffSectionHeader* sym_section(const ObjectModule& module, int section)
{
    const std::vector<CoffSectionHeader>& sections = module.object.sections;
    return section >= 1 && section <= std::ssize(sections) ? &sections[section - 1] : nullptr;
}

std::uint16_t sym_section_page(const ObjectModule& module, int section)
{
    const CoffSectionHeader* header = sym_section(module, section);
    return header ? header->page : 0;
}

bool src_search_missing_files()
{
    bool any_found = false;
    for (ObjectModule& module : loaded.modules) {
        for (SourceFile& file : module.files) {
            if (!file.not_found)
                continue;
            if (PathSearch search = path_search(file.path, SearchList::SourceDirList); search.found) {
                file.path = std::move(search.path);
                file.not_found = false;
                any_found = true;
            }
        }
    }
    return any_found;
}

const std::vector<LineEntry>& sym_lines(FunctionSym& function)
{
    return function_table(function, function.lines, sym_load_lines);
}

std::list<BlockScope>& sym_blocks(FunctionSym& function)
{
    return function_table(function, function.blocks, sym_load_blocks);
}

const std::vector<VariableSym>& sym_members(TagSym& tag)
{
    return load_on_first_use(tag.members, sym_load_members, tag);
}

bool sym_release_cache()
{
    for (ObjectModule& module : loaded.modules) {
        if (FunctionSym* victim = least_recently_visited(module)) {
            if (victim->lines)
                victim->lines.reset();
            else
                victim->blocks.reset();
            return true;
        }
    }
    return false;
}

std::optional<std::int32_t> sym_builtin_constant(std::string_view name)
{
    if (equal_ignoring_case(name, "$$PROFILER$$"))
        return dbg_shell().profiler_mode ? 1 : 0;
    for (const BuiltinConstant& constant : kBuiltinConstants)
        if (equal_ignoring_case(name, constant.name))
            return constant.value;
    return std::nullopt;
}

} // namespace kaldran::debugger
