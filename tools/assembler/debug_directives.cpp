// The directives that describe the C source for the debugger.
#include "debugger/views/assembler/expression.h"
#include "tools/assembler/statements.h"

#include <algorithm>
#include <set>

namespace kaldran::tools {
namespace {

using namespace debugger;

// Returns the symbol's position.
std::size_t add_symbol(Pass& pass, CoffSymbol symbol, std::optional<CoffAux> aux)
{
    // The auxiliary entry takes an index of its own in the symbol table, while the returned
    // position counts symbols alone. After one symbol with an auxiliary entry, the next has
    // position 1 but index 2. tag_index and next hold indexes; aux_at wants a position.
    pass.debug.next_index += aux ? 2 : 1;
    pass.debug.symbols.push_back({std::move(symbol), std::move(aux)});
    return pass.debug.symbols.size() - 1;
}

// Fetch the reference anew after adding a symbol, because growth of the list may move the entries.
CoffAux& aux_at(Pass& pass, std::size_t position)
{
    std::optional<CoffAux>& aux = pass.debug.symbols[position].aux;
    return aux ? *aux : aux.emplace();
}

// The absolute section is a first setting. finish_debug_info replaces it for symbols that name an
// address.
std::size_t add_declared(Pass& pass, const CDeclaration& declared, StorageClass storage, std::uint32_t value)
{
    return add_symbol(pass, {declared.name, 0, value, kCoffAbsoluteSection, declared.type.word.value, storage},
                      declared.aux());
}

// ".bf", ".ef", ".bb" and ".eb" mark the current address.
std::size_t add_marker(Pass& pass, Cursor& cursor, const std::string& name, StorageClass storage)
{
    const CoffAux aux{.line = static_cast<std::uint16_t>(cursor.expression())};
    return add_symbol(pass, {.name = name, .value = pass.here().value, .storage = storage}, aux);
}

void source_file(Pass& pass, Cursor& cursor)
{
    // Older versions keep the name in the auxiliary entry, COFF2 in the symbol.
    const std::string name = cursor.quoted();
    add_symbol(pass, {.name = name, .section = kCoffDebugSection, .storage = StorageClass::File},
               CoffAux{.file_name = name});
}

void open_tag(Pass& pass, Cursor& cursor, StorageClass storage, BasicType basic)
{
    if (pass.debug.tag)
        cursor.fail("the type before this one has no .endtype");
    const CDeclaration tag{symbol_name(cursor.name()), {basic, basic == BasicType::Enum ? kScalarBits : 0}};
    // The tag is registered before its members are read, so that a struct can hold a pointer to
    // its own type. next_index must be read before add_declared, while it is still the index this
    // tag will get. Except for an enum, the size stays 0 until close_tag.
    pass.debug.types.tags[tag.name] = {basic, tag.type.bits, pass.debug.next_index};
    pass.debug.tag = add_declared(pass, tag, storage, 0);
    pass.debug.symbols.back().symbol.section = kCoffDebugSection;
}

std::uint32_t whole_words(std::uint32_t bits)
{
    // Rounds up to a multiple of kScalarBits: 0 stays 0, and a single bit takes a whole word.
    return (bits + kScalarBits - 1) / kScalarBits * kScalarBits;
}

// A member's value is its offset in bits. Bit fields fill a word from its low end, and none crosses into the next.
void add_member(Pass& pass, Cursor& cursor, std::size_t tag)
{
    CDeclaration member = read_declaration(cursor, pass.debug.types);
    const bool is_field = cursor.accept(":");
    if (is_field)
        member.type.bits = cursor.expression();

    const bool in_union = pass.debug.symbols[tag].symbol.storage == StorageClass::UnionTag;
    // While the type is open, the tag's auxiliary entry keeps the bits used so far.
    const std::uint32_t used = aux_at(pass, tag).size;
    // If a word has 32 bits, a field of 3 bits after 5 used ones still fits and gets offset 5.
    // After 30 used bits it would end at 33, so it starts at 32. Other members start at a whole
    // word, and in a union everything starts at 0.
    const bool shares_word = is_field && used + member.type.bits <= whole_words(used);
    const std::uint32_t offset = in_union ? 0 : shares_word ? used : whole_words(used);
    // The maximum matters for a union, whose size is that of its largest member.
    aux_at(pass, tag).size = std::max(used, offset + member.type.bits);

    const StorageClass plain = in_union ? StorageClass::UnionMember : StorageClass::StructMember;
    add_declared(pass, member, is_field ? StorageClass::BitField : plain, offset);
}

void add_constant(Pass& pass, Cursor& cursor, std::size_t /*tag*/)
{
    // The value is always written out; nothing counts on from the constant before.
    const CDeclaration constant{symbol_name(cursor.name()), {BasicType::None}};
    cursor.expect(",");
    add_declared(pass, constant, StorageClass::EnumConstant, cursor.expression());
}

void close_tag(Pass& pass, Cursor& /*cursor*/, std::size_t tag)
{
    // Declarations that follow take the size from this type, so it must be updated along with the
    // symbol.
    CType& type = pass.debug.types.tags[pass.debug.symbols[tag].symbol.name];
    type.bits = whole_words(aux_at(pass, tag).size);
    add_declared(pass, {".eos", {BasicType::Void, type.bits, type.tag_index}}, StorageClass::EndOfStruct, type.bits);
    // next is read after ".eos" was added, so it points to the entry behind the whole type.
    aux_at(pass, tag) = {.size = type.bits, .next = pass.debug.next_index};
    pass.debug.tag.reset();
}

void add_typedef(Pass& pass, Cursor& cursor)
{
    const CDeclaration declared = read_declaration(cursor, pass.debug.types);
    // The whole type is stored, so later declarations that use the name also take over its size,
    // tag and dimensions.
    pass.debug.types.typedefs[declared.name] = declared.type;
    add_declared(pass, declared, StorageClass::Typedef, 0);
}

// The variable lies at the label of its name, unless an address follows.
void add_variable(Pass& pass, Cursor& cursor, StorageClass storage)
{
    const CDeclaration declared = read_declaration(cursor, pass.debug.types);
    // The label is looked up by symbol name: "int count" lies at "_count".
    const auto address = cursor.accept(",") ? cursor.expression() : pass.value_of(declared.name);
    if (!address)
        cursor.fail(declared.name + " is not defined");
    add_declared(pass, declared, storage, address.value_or(0));
}

unsigned read_register(Cursor& cursor)
{
    const auto found = pasm_find_register(cursor.word());
    if (!found)
        cursor.fail("a register expected");
    return found ? found->number : 0;
}

template <StorageClass Storage>
void add_local(Pass& pass, Cursor& cursor, std::size_t /*function*/)
{
    const CDeclaration declared = read_declaration(cursor, pass.debug.types);
    cursor.expect(",");
    // For the two register classes the value is a register's number, otherwise the result of the
    // expression. Storage is a template parameter so that each class yields a plain function that
    // in_function can take.
    const bool in_register = Storage == StorageClass::Register || Storage == StorageClass::RegisterParameter;
    add_declared(pass, declared, Storage, in_register ? read_register(cursor) : cursor.expression());
}

void add_label(Pass& pass, Cursor& cursor, std::size_t /*function*/)
{
    add_declared(pass, {symbol_name(cursor.name()), {BasicType::Int, 0}}, StorageClass::Label, pass.here().value);
}

void open_function(Pass& pass, Cursor& cursor)
{
    if (pass.debug.function)
        cursor.fail("the function before this one has no .endfunc");
    const StorageClass storage = cursor.accept_word("static") ? StorageClass::Static : StorageClass::External;
    const CDeclaration declared = read_declaration(cursor, pass.debug.types);
    if (!declared.type.word.is_function())
        cursor.fail("a function expected");
    cursor.expect(",");

    // A line entry with number 0 holds the function's symbol index in place of an address. It must
    // be made before add_declared moves next_index on.
    pass.section().lines.push_back({WordAddress(pass.debug.next_index), 0});
    pass.debug.function = add_declared(pass, declared, storage, pass.here().value);
    // This must directly follow the function's symbol, because frame_of looks for ".bf" at the
    // next position.
    add_marker(pass, cursor, ".bf", StorageClass::Function);
}

// The entry of the function's ".bf".
CoffAux& frame_of(Pass& pass, std::size_t function)
{
    return aux_at(pass, function + 1);
}

void describe_frame(Pass& pass, Cursor& cursor, std::size_t function)
{
    CoffAux& frame = frame_of(pass, function);
    frame.frame_size = cursor.expression();
    // Each register sets the bit of its number, so register 8 adds 0x100, and naming it twice
    // changes nothing.
    while (cursor.accept(","))
        frame.save_mask |= 1U << read_register(cursor);
}

void add_line(Pass& pass, Cursor& cursor, std::size_t function)
{
    CoffAux& frame = frame_of(pass, function);
    const std::uint32_t line = cursor.expression();
    if (line < frame.line)
        cursor.fail("the line lies before its function");
    pass.section().lines.push_back({pass.here(), static_cast<std::uint16_t>(line - frame.line + 1)});
    ++frame.line_count;
}

void open_block(Pass& pass, Cursor& cursor, std::size_t /*function*/)
{
    // Blocks nest, so their positions form a stack, and .endblock closes the last one opened.
    pass.debug.blocks.push_back(add_marker(pass, cursor, ".bb", StorageClass::Block));
}

void close_block(Pass& pass, Cursor& cursor, std::size_t /*function*/)
{
    add_marker(pass, cursor, ".eb", StorageClass::Block);
    if (pass.debug.blocks.empty()) {
        cursor.fail("no block is open");
        return;
    }
    // Read after ".eb" was added, so next leads past the whole block.
    aux_at(pass, pass.debug.blocks.back()).next = pass.debug.next_index;
    pass.debug.blocks.pop_back();
}

void close_function(Pass& pass, Cursor& cursor, std::size_t function)
{
    if (!pass.debug.blocks.empty())
        cursor.fail("a block has no .endblock");
    // The marker must come before next_index is read below, or next would point at ".ef" and not
    // behind it.
    add_marker(pass, cursor, ".ef", StorageClass::Function);
    // The function's symbol holds the address where it was opened, so the difference is its length
    // in words.
    aux_at(pass, function).size = pass.here().value - pass.debug.symbols[function].symbol.value;
    aux_at(pass, function).next = pass.debug.next_index;
    frame_of(pass, function).next = pass.debug.next_index;
    pass.debug.function.reset();
}

using InnerDirective = void (*)(Pass&, Cursor&, std::size_t position);

// Inner directives run through this wrapper, so they can rely on the position of an open function.
// As a template it yields a plain function for each directive, which fits the table.
template <InnerDirective Run>
void in_function(Pass& pass, Cursor& cursor)
{
    if (pass.debug.function)
        Run(pass, cursor, *pass.debug.function);
    else
        cursor.fail("no function is open");
}

template <InnerDirective Run>
void in_type(Pass& pass, Cursor& cursor)
{
    if (pass.debug.tag)
        Run(pass, cursor, *pass.debug.tag);
    else
        cursor.fail("no type is open");
}

constexpr Directive kDirectives[] = {
    {".file", source_file},
    {".struct", [](Pass& pass, Cursor& cursor) { open_tag(pass, cursor, StorageClass::StructTag, BasicType::Struct); }},
    {".union", [](Pass& pass, Cursor& cursor) { open_tag(pass, cursor, StorageClass::UnionTag, BasicType::Union); }},
    {".enum", [](Pass& pass, Cursor& cursor) { open_tag(pass, cursor, StorageClass::EnumTag, BasicType::Enum); }},
    {".member", in_type<add_member>},
    {".constant", in_type<add_constant>},
    {".endtype", in_type<close_tag>},
    {".typedef", add_typedef},
    {".extern", [](Pass& pass, Cursor& cursor) { add_variable(pass, cursor, StorageClass::External); }},
    {".static", [](Pass& pass, Cursor& cursor) { add_variable(pass, cursor, StorageClass::Static); }},
    {".func", open_function},
    {".frame", in_function<describe_frame>},
    {".arg", in_function<add_local<StorageClass::Argument>>},
    {".regarg", in_function<add_local<StorageClass::RegisterParameter>>},
    {".auto", in_function<add_local<StorageClass::Auto>>},
    {".register", in_function<add_local<StorageClass::Register>>},
    {".label", in_function<add_label>},
    {".line", in_function<add_line>},
    {".block", in_function<open_block>},
    {".endblock", in_function<close_block>},
    {".endfunc", in_function<close_function>},
};

// Other classes hold things such as offsets, register numbers and constants, and keep the section
// they were given.
bool names_an_address(StorageClass storage)
{
    using enum StorageClass;
    return storage == External || storage == Static || storage == Label || storage == Block || storage == Function;
}

// A label behind a section's last word belongs to it, unless another section begins there.
std::int16_t section_number(const Pass& pass, WordAddress address)
{
    // Sections are numbered from 1, and those that take no memory are counted too, though no
    // address is looked up in them. Say section 1 ends at 0x110 and section 2 begins there with
    // some words: 0x110 first matches section 1 as its end, then section 2, where the search
    // stops. Without section 2 it stays with section 1. An address outside all of them is
    // absolute.
    std::int16_t found = kCoffAbsoluteSection;
    std::int16_t number = 0;
    for (const Section& section : pass.sections) {
        ++number;
        if (!section.takes_memory() || address < section.header.load_address || address > section.end())
            continue;
        found = number;
        if (address < section.end())
            break;
    }
    return found;
}

} // namespace

std::span<const Directive> debug_directives()
{
    return kDirectives;
}

// To be called when the sections have their final length, because section_number compares
// addresses with their ends.
void finish_debug_info(Pass& pass, Cursor& cursor)
{
    if (pass.debug.function || pass.debug.tag)
        cursor.fail("a function or a type is still open");

    // A global that already has an external symbol with a type must not get a second one: after
    // ".func int main()", the name "_main" in .global adds nothing.
    std::set<std::string> typed;
    for (const CoffOutputSymbol& entry : pass.debug.symbols)
        if (entry.symbol.storage == StorageClass::External)
            typed.insert(entry.symbol.name);
    for (const std::string& name : pass.globals)
        if (!typed.contains(name))
            add_symbol(pass,
                       {.name = name, .value = pass.value_of(name).value_or(0), .storage = StorageClass::External},
                       std::nullopt);

    // Runs after the globals were added, so that they get their sections too. A name defined as a
    // constant stays absolute even if its value happens to lie within a section.
    for (CoffOutputSymbol& entry : pass.debug.symbols) {
        CoffSymbol& symbol = entry.symbol;
        if (names_an_address(symbol.storage))
            symbol.section = pass.constants.contains(symbol.name) ? kCoffAbsoluteSection
                                                                  : section_number(pass, WordAddress(symbol.value));
    }
}

} // namespace kaldran::tools
