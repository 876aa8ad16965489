/*
 * Turns an object file's symbol table into the module's records of files, functions, variables and
 * tags. One forward pass handles the file-level symbols, counting a tag's members and jumping over
 * a function's body without storing what is inside. Each function and tag keeps the index of its
 * symbol, from which a second cursor can later read its blocks or members. Unless symbols are
 * loaded lazily, blocks and line tables are read straight after the pass. A table that ends too
 * early or holds an index out of order makes the reading functions return false.
 */
#include "debugger/program/symbols/symbol_reader.h"

#include "debugger/program/symbols/demangler/demangler.h"
#include "debugger/program/symbols/line_tables.h"
#include "debugger/shell/language/lexer/paths.h"
#include "debugger/shell/settings/options.h"
#include "debugger/shell_calls/shell_calls.h"

#include <algorithm>
#include <map>
#include <utility>

namespace kaldran::debugger {
namespace {

// A symbol together with its auxiliary entry.
constexpr std::uint32_t kEntryWithAux = 2;

// Walks a range of the symbol table, only ever forwards, and follows the C_FILE symbols in it.
class SymbolCursor {
public:
    // The file matters when a walk starts in the middle of the table, after the C_FILE symbol that
    // would have named it.
    SymbolCursor(ObjectModule& module, std::uint32_t index, SourceFile* file)
        : module_(module), next_(index), end_(module.object.header.symbol_count), file_(file)
    {
    }

    ObjectModule& module() const { return module_; }
    SourceFile* file() const { return file_; }
    std::uint32_t index() const { return index_; } // of the entry read last
    bool at_end() const { return next_ >= end_; }

    // Nothing at the end of the range, and for an entry that cannot be read.
    std::optional<CoffEntry> read();

    [[nodiscard]] bool skip_to(std::uint32_t index)
    {
        // Indexes come from the object file. Refusing to go back or past the end keeps a damaged
        // one from making the walk loop.
        const bool forwards = index >= next_ && index <= end_;
        if (forwards)
            next_ = index;
        return forwards;
    }

    // The range can only shrink, so an index beyond the table has no effect.
    void end_at(std::uint32_t index) { end_ = std::min(end_, index); }

private:
    ObjectModule& module_;
    std::uint32_t index_ = 0;
    std::uint32_t next_;
    std::uint32_t end_;
    SourceFile* file_;
};

SourceFile* src_file_entry(ObjectModule& module, const std::string& path, bool found)
{
    SourceFile*& entry = module.files_by_name[path];
    // The records live in a deque, which does not move them when more are appended, so other
    // records can keep plain pointers to them.
    if (!entry)
        entry = &module.files.emplace_back(SourceFile{.path = path, .not_found = !found, .module = &module});
    return entry;
}

SourceFile* src_add_file(ObjectModule& module, std::string_view given_name)
{
    const std::string name(path_cut_list(given_name));
    if (const auto known = module.files_by_name.find(name); known != module.files_by_name.end())
        return known->second;
    const PathSearch search = path_search(name, SearchList::SourceDirList);
    // Two spellings that the search resolves to the same path share one record, and each spelling
    // becomes a key for it.
    SourceFile* file = src_file_entry(module, search.found ? search.path : name, search.found);
    module.files_by_name.emplace(name, file);
    return file;
}

std::optional<CoffEntry> SymbolCursor::read()
{
    std::optional<CoffEntry> entry = at_end() ? std::nullopt : coff_read_symbol(module_.object, next_);
    if (!entry)
        return std::nullopt;
    // For a symbol at 10 with one auxiliary entry, index_ becomes 10 and next_ becomes 12.
    index_ = std::exchange(next_, entry->next);
    if (entry->symbol.storage == StorageClass::File) {
        // In Coff2 the symbol's own name is the file name; for the other versions it is taken from
        // the auxiliary entry.
        const bool named_by_symbol = module_.object.layout.version == CoffVersion::Coff2;
        file_ = src_add_file(module_, named_by_symbol ? entry->symbol.name : entry->aux.file_name);
    }
    return entry;
}

bool is_member(StorageClass storage)
{
    return storage == StorageClass::StructMember || storage == StorageClass::UnionMember ||
           storage == StorageClass::EnumConstant || storage == StorageClass::BitField;
}

// Hands each member to `take`, up to the end of the structure.
template <typename Consumer>
bool read_members(SymbolCursor& cursor, Consumer take)
{
    // Entries of other storage classes are passed over. Running out of entries before the end mark
    // means that the definition is incomplete.
    while (const std::optional<CoffEntry> entry = cursor.read()) {
        if (entry->symbol.storage == StorageClass::EndOfStruct)
            return true;
        if (is_member(entry->symbol.storage))
            take(*entry);
    }
    return false;
}

VariableSym sym_new_variable(const CoffEntry& entry, const SourceFile* file)
{
    const CTypeWord type(entry.symbol.type);
    // The list of dimensions ends at the first zero, so {3, 4, 0, 0} is kept as {3, 4}.
    const auto& dimensions = entry.aux.dimensions;
    return {
        .name = sym_display_name(entry.symbol.name, type),
        .raw_name = entry.symbol.name,
        .value = entry.symbol.value,
        .section = entry.symbol.section,
        .type = type,
        .storage_class = entry.symbol.storage,
        .size_bits = entry.aux.size,
        .dimensions = {dimensions.begin(), std::ranges::find(dimensions, 0)},
        .file = file,
        .tag_index = entry.aux.tag_index,
    };
}

// Puts the tag that the cursor has just read in front of the list, and moves past its members.
bool sym_new_tag(SymbolCursor& cursor, const CoffEntry& entry, std::string name, std::list<TagSym>& tags)
{
    // The file and index must be taken before the members are read, because that moves the cursor
    // on.
    TagSym& tag = tags.emplace_front(TagSym{
        .name = std::move(name),
        .type = CTypeWord(entry.symbol.type),
        .size_bits = entry.aux.size,
        .file = cursor.file(),
        .symbol_index = cursor.index(),
        .module = &cursor.module(),
    });
    // The members are only counted here; sym_load_members reads them and uses the count to reserve
    // room.
    return read_members(cursor, [&tag](const CoffEntry&) { ++tag.member_count; });
}

std::string display_name(const CoffEntry& entry)
{
    return sym_display_name(entry.symbol.name, CTypeWord(entry.symbol.type));
}

// ---- Blocks ----

struct OpenBlock {
    BlockScope* scope;
    bool pairing = false; // a register parameter has been seen
    // The keys are views of names held in the list's nodes, which stay in place while variables
    // are added around them.
    std::unordered_map<std::string_view, std::list<VariableSym>::iterator> locals = {};
};

// A parameter that lives in a register is declared twice. Its stack entry goes behind the register one, which a
// search by name then finds first.
void add_local(OpenBlock& block, VariableSym variable)
{
    std::list<VariableSym>& locals = block.scope->locals;
    const bool in_register = variable.storage_class == StorageClass::RegisterParameter;
    // Until a register parameter turns up, equal names are not paired, and each variable simply
    // goes to the front.
    block.pairing |= in_register;

    const auto twin = block.pairing && !in_register ? block.locals.find(variable.name) : block.locals.end();
    if (twin == block.locals.end()) {
        locals.push_front(std::move(variable));
        // The key must come from the stored variable, as the one passed in has been moved from.
        block.locals[locals.front().name] = locals.begin();
        return;
    }
    // For a register parameter n followed by its stack entry n, the list holds the register one
    // first, then the stack one, and the first points to the second.
    const auto copy = locals.insert(std::next(twin->second), std::move(variable));
    if (twin->second->storage_class == StorageClass::RegisterParameter)
        twin->second->stack_copy = &*copy;
}

bool is_block_mark(const CoffSymbol& symbol)
{
    return symbol.storage == StorageClass::Block || symbol.storage == StorageClass::Function;
}

// ".bb" or ".bf".
bool opens_block(const CoffSymbol& symbol)
{
    return symbol.name.size() > 1 && symbol.name[1] == 'b';
}

// Reads a function's outermost block, with all the blocks inside it. The cursor stands on its ".bf".
bool sym_read_block(SymbolCursor& cursor, std::list<BlockScope>& blocks)
{
    // Works as a stack whose last element is the innermost open block. The marks .bf, .bb, .eb,
    // .ef open two blocks and close them in reverse, and because new scopes go to the front, the
    // inner one ends up before the outer.
    std::vector<OpenBlock> open;
    const auto begin_block = [&](const CoffSymbol& mark) {
        open.push_back({&blocks.emplace_front(BlockScope{.start = WordAddress(mark.value)})});
    };

    while (const std::optional<CoffEntry> entry = cursor.read()) {
        const CoffSymbol& symbol = entry->symbol;
        // Nothing is open only at the first entry, which is taken as the opening mark without a
        // check; closing the outermost block returns at once.
        if (open.empty() || (is_block_mark(symbol) && opens_block(symbol))) {
            begin_block(symbol);
        } else if (is_block_mark(symbol)) {
            open.back().scope->end = WordAddress(symbol.value);
            open.pop_back();
            if (open.empty())
                return true;
        } else if (coff_is_tag(symbol.storage)) {
            if (!sym_new_tag(cursor, *entry, display_name(*entry), open.back().scope->tags))
                return false;
        } else if (symbol.storage != StorageClass::File) {
            add_local(open.back(), sym_new_variable(*entry, cursor.file()));
        }
    }
    // The range ended while a block was still open.
    return false;
}

// A block's tags can be looked up only while the PC is in it, but its locals are also shown from the frames it calls.
void link_block_tags(std::list<BlockScope>& blocks)
{
    // Tags are gathered from all the blocks first, since a local of an inner block may use a tag
    // of an outer one, which stands later in the list. Locals whose tag is not among them are left
    // as they are.
    std::unordered_map<std::uint32_t, TagSym*> tags;
    for (BlockScope& block : blocks)
        for (TagSym& tag : block.tags)
            tags.emplace(tag.symbol_index, &tag);
    for (const BlockScope& block : blocks)
        for (const VariableSym& local : block.locals)
            if (const auto found = tags.find(local.tag_index); found != tags.end())
                local.tag = found->second;
}

// ---- The pass over the file-level symbols ----

struct SymbolPass {
    SymbolCursor cursor;
    long count = 0;
    std::unordered_map<std::string_view, FunctionSym*> functions = {}; // the latest of each name
    std::map<std::pair<const SourceFile*, std::string>, TagSym*> mergeable_tags = {};
};

void join_namesakes(SymbolPass& pass, FunctionSym& function)
{
    // Functions of one name form a ring, and a function alone points to itself. Adding f, g and h
    // in turn gives f to g, g to h and h back to f, so a walk from any of them meets the others.
    // Assembly routines stay out of it.
    function.namesake = &function;
    if (function.is_assembly())
        return;
    FunctionSym*& latest = pass.functions[function.name];
    if (latest)
        function.namesake = std::exchange(latest->namesake, &function);
    latest = &function;
}

bool sym_new_function(SymbolPass& pass, const CoffEntry& entry)
{
    SymbolCursor& cursor = pass.cursor;
    // Saved first, because the reads below move the cursor away from the function's own symbol.
    const std::uint32_t index = cursor.index();
    const std::optional<CoffEntry> begin = cursor.read();
    // The body ends with a symbol and its auxiliary entry, just before the index in aux.next. If
    // that is 40, the cursor jumps to 38, reads the end mark there for the last line, and goes on
    // at 40. An index below 2 wraps to a huge number, which skip_to refuses.
    if (!begin || !cursor.skip_to(entry.aux.next - kEntryWithAux))
        return false;
    const std::optional<CoffEntry> end = cursor.read();
    if (!end || !cursor.skip_to(entry.aux.next))
        return false;

    // The body is not stored. The symbol index and the line table offset are kept so that blocks
    // and lines can be read later.
    FunctionSym& function = cursor.module().functions.emplace_front(FunctionSym{
        .name = display_name(entry),
        .raw_name = entry.symbol.name,
        .type = CTypeWord(entry.symbol.type),
        .return_tag_index = entry.aux.tag_index,
        .symbol_index = index,
        .section = entry.symbol.section,
        .start = WordAddress(entry.symbol.value),
        .end = WordAddress(begin->symbol.value) + entry.aux.size,
        .module = &cursor.module(),
        .file = cursor.file(),
        .first_line = begin->aux.line,
        .last_line = end->aux.line,
        .line_table_offset = entry.aux.line_offset.value,
        .line_count = begin->aux.line_count,
        .save_mask = begin->aux.save_mask,
        .frame_size = begin->aux.frame_size,
    });
    join_namesakes(pass, function);
    return true;
}

void sym_add_variable(SymbolCursor& cursor, const CoffEntry& entry)
{
    SourceFile* file = cursor.file();
    // A static that comes before any C_FILE symbol has no file to belong to and is kept with the
    // globals.
    const bool is_file_static = file && entry.symbol.storage == StorageClass::Static;
    (is_file_static ? file->statics : cursor.module().globals).push_front(sym_new_variable(entry, file));
}

// Unless the linker has removed them, a header's tags come again for every source file that includes it.
bool add_file_level_tag(SymbolPass& pass, const CoffEntry& entry)
{
    SymbolCursor& cursor = pass.cursor;
    ObjectModule& module = cursor.module();
    const std::uint32_t index = cursor.index();
    const std::pair<const SourceFile*, std::string> key(cursor.file(), display_name(entry));

    if (const auto known = pass.mergeable_tags.find(key); known != pass.mergeable_tags.end()) {
        // Variables may refer to the tag by the index of any of its copies, so the repeated index
        // leads to the first definition, and the copy's members are skipped unread.
        known->second->merged_indexes.push_back(index);
        module.tags_by_index[index] = known->second;
        return cursor.skip_to(entry.aux.next);
    }
    if (!sym_new_tag(cursor, entry, key.second, module.tags))
        return false;
    module.tags_by_index[index] = &module.tags.front();
    // Names that begin with a dot, and tags of a file whose duplicates the linker has already
    // removed, are not merged, so equal names there remain separate types.
    const bool is_anonymous = key.second.starts_with('.');
    if (!is_anonymous && (module.object.header.flags & kCoffFileDuplicatesRemoved) == 0)
        pass.mergeable_tags.emplace(key, &module.tags.front());
    return true;
}

bool read_file_level_symbol(SymbolPass& pass)
{
    const std::optional<CoffEntry> entry = pass.cursor.read();
    // The caller asks only while entries remain, so getting nothing means that the entry could not
    // be read.
    if (!entry)
        return false;
    const CoffSymbol& symbol = entry->symbol;
    const bool names_section = symbol.storage == StorageClass::Static && symbol.type == 0;
    if (names_section)
        return true;

    // The total covers file-level symbols, C_FILE ones and repeated tags included, but not section
    // names, members or the contents of functions.
    ++pass.count;
    if (coff_is_tag(symbol.storage))
        return add_file_level_tag(pass, *entry);
    if (symbol.storage == StorageClass::File)
        return true;
    // Without an auxiliary entry, a function has no body in the table and is no more than a name for its address.
    if (CTypeWord(symbol.type).is_function() && symbol.storage != StorageClass::Typedef && symbol.aux_count > 0)
        return sym_new_function(pass, *entry);
    sym_add_variable(pass.cursor, *entry);
    return true;
}

} // namespace

bool sym_read_all(ObjectModule& module)
{
    SymbolPass pass{SymbolCursor(module, 0, nullptr)};
    while (!pass.cursor.at_end())
        if (!read_file_level_symbol(pass))
            return false;
    cmd_printf(FIELD_TEXT, "\r %ld Symbols loaded", pass.count);

    // This comes before any line table is loaded, and a failure here ends the load even when
    // symbols are lazy.
    if (!sym_finish_lines(module))
        return false;
    // With lazy symbols the load is already complete. Otherwise, the first function with a damaged
    // block list or line table stops it.
    return dbg_options().lazy_symbols || std::ranges::all_of(module.functions, [](FunctionSym& function) {
               return sym_load_blocks(function) && sym_load_lines(function);
           });
}

bool sym_load_blocks(FunctionSym& function)
{
    SymbolCursor cursor(*function.module, function.symbol_index, function.file);
    // Reading the function's own symbol leaves the cursor on its .bf and tells where the body
    // ends. If it cannot be read, the limit becomes 0 and the result is an empty list and false.
    const std::optional<CoffEntry> entry = cursor.read();
    cursor.end_at(entry ? entry->aux.next : 0);

    std::list<BlockScope> blocks;
    const bool complete = sym_read_block(cursor, blocks);
    link_block_tags(blocks);
    // Stored even when incomplete, so the blocks up to the damage remain usable. Moving a list
    // keeps its nodes in place, so the pointers to tags and stack copies inside it stay valid.
    function.blocks = std::move(blocks);
    return complete;
}

bool sym_load_members(TagSym& tag)
{
    // The cursor starts on the tag's own symbol, which is not a member and is therefore passed
    // over. For a merged tag this is its first definition.
    SymbolCursor cursor(*tag.module, tag.symbol_index, tag.file);
    std::vector<VariableSym> members;
    members.reserve(tag.member_count);
    const bool complete = read_members(
        cursor, [&](const CoffEntry& entry) { members.push_back(sym_new_variable(entry, cursor.file())); });
    tag.members = std::move(members);
    return complete;
}

std::string sym_display_name(std::string_view raw_name, CTypeWord type, NameForm form)
{
    // An assembly routine keeps its first character, which is put back after decoding; other names
    // lose one leading underscore. So "_main" is decoded as "main" in both cases, but an assembly
    // routine is shown with its underscore.
    const std::string_view kept = raw_name.substr(0, type == kAssemblyRoutineType ? 1 : 0);
    const std::string_view encoded = kept.empty() ? sym_skip_underscore(raw_name) : raw_name.substr(1);
    const DemangledName name = form == NameForm::Full ? dem_demangle_full(encoded) : dem_demangle_short(encoded);
    // A name that cannot be decoded is reported and becomes empty; reading goes on.
    if (name.error) {
        cmd_printf(ERROR_MSG, "\rCannot decode symbol \"%s\"", raw_name);
        return {};
    }
    return std::string(kept) + name.text;
}

std::string_view sym_skip_underscore(std::string_view name)
{
    // Removes one underscore at most, so "__x" becomes "_x". The result is a view into the
    // caller's text and must not outlive it.
    return name.substr(name.starts_with('_') ? 1 : 0);
}

} // namespace kaldran::debugger
