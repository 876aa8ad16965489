#include "debugger/program/symbols/lookup.h"

#include "debugger/program/symbols/modules.h"
#include "debugger/program/symbols/scope.h"
#include "debugger/program/symbols/symbol_reader.h"
#include "debugger/shell/language/lexer/paths.h"
#include "debugger/shell_calls/shell_calls.h"
#include "debugger/target/control/host_target.h"
#include "platform/file_names.h"
#include "platform/search.h"

namespace kaldran::debugger {
namespace {

// The first that passes the test in one list of every module.
template <typename Record, typename Test>
Record* first_in_modules(std::list<Record> ObjectModule::*list, Test test)
{
    for (ObjectModule& module : sym_modules())
        if (Record* found = find_where(module.*list, test))
            return found;
    return nullptr;
}

// The first that passes the test in one list of the function's blocks, innermost first. With an address, only the
// blocks that hold it count.
template <typename Record, typename Test>
Record* first_in_blocks(FunctionSym* function, std::optional<WordAddress> address, std::list<Record> BlockScope::*list,
                        Test test)
{
    if (!function)
        return nullptr;
    for (BlockScope& block : sym_blocks(*function))
        if (Record* found = !address || block.holds(*address) ? find_where(block.*list, test) : nullptr)
            return found;
    return nullptr;
}

template <typename Record, typename Test>
Record* first_in_scope(std::list<Record> BlockScope::*list, Test test)
{
    return first_in_blocks(scope_function(), tgt_host().pc, list, test);
}

auto named(std::string_view name, const SourceFile* file = nullptr)
{
    return [name, file](const auto& record) { return record.name == name && (!file || record.file == file); };
}

bool is_of_kinds(const FunctionSym& function, FunctionKinds kinds)
{
    if (function.is_assembly() && kinds == FunctionKinds::Compiled)
        return false;
    return function.type != kAssemblyRoutineType || kinds == FunctionKinds::All;
}

// A declaration has no size; it stands only until the definition turns up.
const VariableSym* find_global(const ObjectModule& module, std::string_view name)
{
    const VariableSym* found = nullptr;
    for (const VariableSym& variable : module.globals) {
        if (variable.name != name)
            continue;
        found = &variable;
        if (variable.size_bits != 0)
            break;
    }
    return found;
}

FoundVariable find_static(const SourceFile* file, std::string_view name)
{
    if (const VariableSym* variable = file ? find_where(file->statics, named(name)) : nullptr)
        return {variable, nullptr, file->module};
    return {};
}

bool is_global_place(StorageClass storage)
{
    return storage == StorageClass::Label || storage == StorageClass::External || storage == StorageClass::PlacedData;
}

// Statics of the current file, then typed globals, then bare labels.
template <typename Test>
const VariableSym* first_data(Test holds)
{
    if (const SourceFile* file = scope_source_file())
        if (const VariableSym* found = find_where(file->statics, holds))
            return found;

    const auto typed = [&](const VariableSym& variable) {
        return holds(variable) && variable.type != CTypeWord() &&
               (is_global_place(variable.storage_class) || variable.storage_class == StorageClass::Static);
    };
    const auto untyped = [&](const VariableSym& variable) { return holds(variable) && variable.type == CTypeWord(); };
    const VariableSym* found = first_in_modules(&ObjectModule::globals, typed);
    return found ? found : first_in_modules(&ObjectModule::globals, untyped);
}

} // namespace

FunctionSym* sym_function_at(WordAddress address, FunctionKinds kinds)
{
    const auto holds = [=](const FunctionSym& function) {
        return function.holds(address) && is_of_kinds(function, kinds);
    };
    if (FunctionSym* current = scope_function(); current && holds(*current))
        return current;
    return first_in_modules(&ObjectModule::functions, holds);
}

FunctionSym* sym_find_function(std::string_view name, const SourceFile* file, ObjectModule* module)
{
    const auto matches = named(name, file);
    if (module)
        return find_where(module->functions, matches);
    if (FunctionSym* current = scope_function(); current && matches(*current))
        return current;
    return first_in_modules(&ObjectModule::functions, matches);
}

FunctionSym* sym_disambiguate(FunctionSym& function)
{
    std::vector<FunctionSym*> ring;
    std::vector<std::string> rows;
    for (FunctionSym* member = &function; ring.empty() || member != &function; member = member->namesake) {
        ring.push_back(member);
        rows.push_back(sym_display_name(member->raw_name, member->type, NameForm::Full));
    }
    const std::optional<std::size_t> choice = dlg_choose("Symbol Disambiguation", rows);
    return choice ? ring.at(*choice) : nullptr;
}

FoundVariable sym_find_variable(std::string_view name, const SourceFile* file, ObjectModule* module)
{
    if (!module || module == &sym_modules().front())
        if (const VariableSym* local = first_in_scope(&BlockScope::locals, named(name, file)))
            return {local, scope_function(), scope_function()->module};

    if (const FoundVariable found = find_static(file ? file : scope_source_file(), name); found.variable)
        return found;

    FoundVariable found;
    for (ObjectModule& searched : sym_modules())
        if (const VariableSym* global = !module || module == &searched ? find_global(searched, name) : nullptr)
            found = {global, nullptr, &searched};
    return found;
}

std::optional<WordAddress> sym_address_of(std::string_view name)
{
    if (const FunctionSym* function = sym_find_function(name))
        return function->start;
    if (const VariableSym* variable = sym_find_variable(name).variable)
        return WordAddress(variable->value);
    return std::nullopt;
}

const VariableSym* sym_find_local(FunctionSym& function, std::string_view name)
{
    for (const CallFrame& frame : scope_call_stack())
        if (frame.function == &function)
            if (const VariableSym* local = first_in_blocks(&function, frame.pc, &BlockScope::locals, named(name)))
                return local;
    return first_in_blocks(&function, std::nullopt, &BlockScope::locals, [name](const VariableSym& local) {
        return local.name == name && local.storage_class == StorageClass::Static;
    });
}

// The word just past a variable counts as its own, as in "table+10", even where the next variable begins.
const VariableSym* sym_data_at(WordAddress address)
{
    return first_data([&](const VariableSym& variable) {
        return address.value - variable.value <= variable.size_bits / kScalarBits;
    });
}

const VariableSym* sym_local_at_offset(std::int32_t frame_offset, WordAddress address)
{
    return first_in_blocks(sym_function_at(address), address, &BlockScope::locals, [=](const VariableSym& local) {
        return local.is_on_stack() && local.value == static_cast<std::uint32_t>(frame_offset);
    });
}

const VariableSym* sym_label_at(FunctionSym* function, WordAddress address)
{
    if (function)
        return first_in_blocks(function, std::nullopt, &BlockScope::locals, [=](const VariableSym& local) {
            return local.value == address.value && local.storage_class == StorageClass::Label;
        });
    return first_in_modules(&ObjectModule::globals, [=](const VariableSym& global) {
        return global.value == address.value && global.section > 0 && is_global_place(global.storage_class);
    });
}

FoundTag sym_find_tag(std::string_view name, const SourceFile* file)
{
    if (TagSym* tag = first_in_scope(&BlockScope::tags, named(name, file)))
        return {tag, scope_function()};
    return {first_in_modules(&ObjectModule::tags, named(name, file))};
}

TagSym* sym_tag_by_index(std::uint32_t symbol_index)
{
    const auto has_index = [=](const TagSym& tag) { return tag.symbol_index == symbol_index; };
    if (TagSym* tag = first_in_scope(&BlockScope::tags, has_index))
        return tag;
    for (const ObjectModule& module : sym_modules())
        if (const auto found = module.tags_by_index.find(symbol_index); found != module.tags_by_index.end())
            return found->second;
    return nullptr;
}

TagSym* sym_tag_of(const VariableSym& variable)
{
    if (!variable.tag && variable.type.has_tag())
        variable.tag = sym_tag_by_index(variable.tag_index);
    return variable.tag;
}

const VariableSym* sym_find_member(TagSym& tag, std::string_view name)
{
    return find_where(sym_members(tag), named(name));
}

const VariableSym* sym_member_by_value(TagSym& tag, std::uint32_t value)
{
    return find_where(sym_members(tag), [=](const VariableSym& member) { return member.value == value; });
}

std::optional<std::uint32_t> sym_find_enum_value(std::string_view name, const SourceFile* file)
{
    const VariableSym* constant = nullptr;
    const auto declares = [&](TagSym& tag) {
        const std::vector<VariableSym>& members = sym_members(tag);
        if (!members.empty() && members.front().storage_class == StorageClass::EnumConstant)
            constant = find_where(members, named(name, file));
        return constant != nullptr;
    };
    if (!first_in_modules(&ObjectModule::tags, declares))
        first_in_scope(&BlockScope::tags, declares);
    return constant ? std::optional(constant->value) : std::nullopt;
}

SourceFile* sym_find_source_file(std::string_view name)
{
    const std::string wanted = path_folded(name);
    const auto matches = [&wanted](const SourceFile& file) {
        const std::string path = path_folded(file.path);
        return path == wanted || file_part(path) == wanted;
    };
    for (ObjectModule& module : sym_modules())
        if (SourceFile* file = find_where(module.files, matches))
            return file;
    return nullptr;
}

} // namespace kaldran::debugger
