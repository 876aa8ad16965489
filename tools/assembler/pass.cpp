/*
 * Keeps the state of one pass: the sections, their growing contents and the symbols found so far.
 * The size of the current section determines here(), so emit and reserve move the address of
 * whatever comes next. What this pass has not reached yet, be it a symbol or the start of a
 * section, is taken from the previous pass, which lets forward references settle as passes repeat.
 */
#include "tools/assembler/pass.h"

#include "debugger/views/assembler/expression.h"

#include <algorithm>
#include <utility>

namespace kaldran::tools {

// The reference holds only until open_section adds another section, because the vector may then
// move.
Section& Pass::section()
{
    if (sections.empty()) {
        Cursor none;
        open_section(".text", debugger::kCoffSectionText, std::nullopt, none);
    }
    return sections[current];
}

void Pass::open_section(const std::string& name, std::uint32_t flags, std::optional<WordAddress> address,
                        Cursor& cursor)
{
    const auto known = std::ranges::find(sections, name, [](const Section& other) { return other.header.name; });
    // For a new name this is the index that emplace_back is about to fill.
    current = static_cast<std::size_t>(known - sections.begin());
    if (known != sections.end()) {
        if (address)
            cursor.fail(name + " has its address already");
        return;
    }

    // Starts are matched by index, so the passes must open their sections in the same order.
    const WordAddress start =
        address.value_or(current < previous.section_starts.size() ? previous.section_starts[current] : options.origin);
    Section& opened = sections.emplace_back();
    opened.header = {.name = name, .run_address = start, .load_address = start, .flags = flags};
    opened.has_own_address = address.has_value();
}

void Pass::emit(std::uint32_t word, Cursor& cursor)
{
    if (section().is_bss())
        cursor.fail("this section holds no data");
    section().words.push_back(word);
    ++section().header.size;
}

void Pass::reserve(std::uint32_t count, Cursor& cursor)
{
    // Added in 64 bits, since a size of 1 and a count of 0xFFFFFFFF would wrap to 0 in 32.
    if (std::uint64_t{section().header.size} + count > kAddressMask + 1) {
        cursor.fail("the section does not fit into memory");
        return;
    }
    section().header.size += count;
    // The reserved words are zeros, which keeps the word count equal to the size. A .bss section
    // grows in size alone.
    if (!section().is_bss())
        section().words.resize(section().header.size);
}

void Pass::define(const std::string& name, std::uint32_t value, Cursor& cursor)
{
    // Operands are tested for registers first, so a symbol with such a name could not be reached
    // there.
    if (debugger::pasm_find_register(name))
        cursor.fail(name + " is a register");
    else if (!found.symbols.emplace(name, value).second)
        cursor.fail(name + " is defined twice");
}

std::optional<std::uint32_t> Pass::value_of(std::string_view name)
{
    if (name == "$")
        return here().value;
    // The value from this pass wins over the previous one. as_const gives both pointers the same
    // type, as the list requires.
    for (const Addresses* addresses : {&std::as_const(found), &previous})
        if (const auto symbol = addresses->symbols.find(name); symbol != addresses->symbols.end())
            return symbol->second;
    return std::nullopt;
}

} // namespace kaldran::tools
