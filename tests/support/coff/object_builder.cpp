/*
 * Builds a COFF symbol table, line table and NOP code in `output`, which stays open to direct
 * changes until it is written out. The other methods add their symbols through add, which keeps
 * the map from table index to place in `output`. Pairs of begin and end calls link a tag or
 * function to the index after its last symbol, so the end call must come once everything inside
 * has been added. Only one function can be open at a time, since its details are held in single
 * members.
 */
#include "tests/support/coff/object_builder.h"

#include "hardware/instruction_word.h"

namespace kaldran::test {

using namespace debugger;

ObjectBuilder::ObjectBuilder()
{
    const WordAddress start(kTextStart);
    output.opt_header = CoffOptHeader{.entry_point = start};
    output.sections.push_back(
        {.header = {.name = ".text", .run_address = start, .load_address = start, .flags = kCoffSectionText}});
}

// A symbol with an auxiliary entry takes two indexes of the table, and both lead to the same place
// in `output`. Adding one symbol with an entry and then one without makes places_ {0, 0, 1} and
// returns 0 and 2.
std::uint32_t ObjectBuilder::add(CoffSymbol symbol, std::optional<CoffAux> aux)
{
    const auto index = static_cast<std::uint32_t>(places_.size());
    places_.insert(places_.end(), aux ? 2 : 1, output.symbols.size());
    output.symbols.push_back({std::move(symbol), std::move(aux)});
    return index;
}

std::uint32_t ObjectBuilder::file(const std::string& name)
{
    // COFF2 carries the file name in the symbol itself; otherwise the symbol is called ".file" and
    // the name is found in the auxiliary entry, which is filled in either way.
    const bool named_by_symbol = output.layout.version == CoffVersion::Coff2;
    return add({.name = named_by_symbol ? name : ".file", .storage = StorageClass::File}, CoffAux{.file_name = name});
}

std::uint32_t ObjectBuilder::variable(const std::string& name, StorageClass storage, std::uint32_t value,
                                      CTypeWord type, CoffAux aux)
{
    return add({.name = name, .value = value, .section = 1, .type = type.value, .storage = storage}, std::move(aux));
}

std::uint32_t ObjectBuilder::label(const std::string& name, std::uint32_t address)
{
    return add({.name = name, .value = address, .section = 1, .storage = StorageClass::External});
}

std::uint32_t ObjectBuilder::mark(const std::string& name, std::uint32_t address)
{
    return add({.name = name, .value = address, .section = 1, .storage = StorageClass::Block}, CoffAux{});
}

std::uint32_t ObjectBuilder::begin_tag(const std::string& name, StorageClass storage)
{
    const CTypeWord type = storage == StorageClass::EnumTag ? BasicType::Enum : BasicType::Struct;
    return variable(name, storage, 0, type);
}

void ObjectBuilder::end_tag(std::uint32_t tag)
{
    add({.name = ".eos", .storage = StorageClass::EndOfStruct}, CoffAux{.tag_index = tag});
    // Set after ".eos" is added, so that it points past that symbol and its auxiliary entry. A tag
    // at 0 with one member at 2 and ".eos" at 4 gets 6.
    aux(tag).next = static_cast<std::uint32_t>(places_.size());
}

std::uint32_t ObjectBuilder::begin_function(const Function& function)
{
    CoffOutputSection& text = output.sections.front();
    // Taken before the NOPs are appended: after a first function of 16 words, the second starts at
    // 0x1010.
    const std::uint32_t start = kTextStart + static_cast<std::uint32_t>(text.words.size());
    text.words.insert(text.words.end(), function.size, kNopWord);

    function_ = function;
    function_index_ =
        variable(function.name, StorageClass::External, start, CTypeWord(function.type), {.size = function.size});
    add({.name = ".bf", .value = start, .section = 1, .storage = StorageClass::Function},
        CoffAux{.save_mask = function.save_mask, .frame_size = function.frame_size, .line = function.first_line});

    if (!function.lines.empty())
        text.lines.push_back({WordAddress(function_index_), 0});
    for (const Line& line : function.lines)
        text.lines.push_back({WordAddress(start + line.offset), line.line});
    return function_index_;
}

void ObjectBuilder::end_function()
{
    // The end of all code so far, which is this function's end only while no other has begun.
    const auto end = kTextStart + static_cast<std::uint32_t>(output.sections.front().words.size());
    add({.name = ".ef", .value = end, .section = 1, .storage = StorageClass::Function},
        CoffAux{.line = function_.last_line});
    aux(function_index_).next = static_cast<std::uint32_t>(places_.size());
}

// Throws for an index outside the table or a symbol without an auxiliary entry. Fetch the
// reference again after adding symbols, as growth may move the entries.
CoffAux& ObjectBuilder::aux(std::uint32_t index)
{
    return output.symbols.at(places_.at(index)).aux.value();
}

} // namespace kaldran::test
