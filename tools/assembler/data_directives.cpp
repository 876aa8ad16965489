// The directives that lay down data.
#include "debugger/program/expr/float/dsp_float.h"
#include "platform/text.h"
#include "tools/assembler/statements.h"

#include <algorithm>

namespace kaldran::tools {
namespace {

using namespace debugger;

constexpr std::string_view kCinit = ".cinit";

struct SectionKind {
    std::string_view name;
    std::uint32_t flags;
};

constexpr SectionKind kSectionKinds[] = {
    {"text", kCoffSectionText},   {"data", kCoffSectionData}, {"bss", kCoffSectionBss},
    {"dummy", kCoffSectionDummy}, {"copy", kCoffSectionCopy}, {"noload", kCoffSectionNoLoad},
};

// An address is optional: ".text 0x100" passes 0x100 on, while ".text" alone passes none.
void open_standard(Pass& pass, Cursor& cursor, const std::string& name, std::uint32_t flags)
{
    const auto address = cursor.at_end() ? std::nullopt : std::optional(WordAddress(cursor.expression()));
    pass.open_section(name, flags, address, cursor);
}

void open_named(Pass& pass, Cursor& cursor)
{
    const std::string name = cursor.quoted();
    std::uint32_t flags = 0;
    std::optional<WordAddress> address;
    while (cursor.accept(",")) {
        // accept_word takes nothing on a mismatch, so every kind is tried on the same word, and an
        // address expression still finds its text whole. Several kinds add up their flags, while a
        // later address replaces an earlier one.
        const auto* kind = std::ranges::find_if(
            kSectionKinds, [&cursor](const SectionKind& candidate) { return cursor.accept_word(candidate.name); });
        if (kind != std::end(kSectionKinds))
            flags |= kind->flags;
        else
            address = WordAddress(cursor.expression());
    }
    pass.open_section(name, flags != 0 ? flags : kCoffSectionData, address, cursor);
}

// Leaves .cinit the current section.
void close_cinit_record(Pass& pass, Cursor& cursor)
{
    constexpr std::size_t kRecordHeaderWords = 2;
    // The section is opened first, because section() below must be .cinit and the callers go on to
    // emit into it.
    pass.open_section(std::string(kCinit), kCoffSectionCopy | kCoffSectionData, std::nullopt, cursor);
    if (!pass.cinit_count)
        return;
    std::vector<std::uint32_t>& words = pass.section().words;
    // A record is its count, its address and then its data, and cinit_count is the position of the
    // count. With the count at 10 and 17 words in the section, the data has 17 - 10 - 2 = 5 words.
    const std::size_t count = words.size() - *pass.cinit_count - kRecordHeaderWords;
    if (count == 0)
        cursor.fail("a .cinit record without data would end the table");
    words[*pass.cinit_count] = static_cast<std::uint32_t>(count);
}

void open_cinit_record(Pass& pass, Cursor& cursor)
{
    const std::uint32_t address = cursor.expression();
    close_cinit_record(pass, cursor);
    // The length is not known yet, so the record starts with 0, and close_cinit_record fills in
    // the count when the next record opens or the source ends. The position must be taken after
    // the previous record is closed, when .cinit is the current section.
    pass.cinit_count = pass.section().words.size();
    pass.emit(0, cursor);
    pass.emit(address, cursor);
}

void emit_words(Pass& pass, Cursor& cursor)
{
    do
        pass.emit(cursor.expression(), cursor);
    while (cursor.accept(","));
}

void emit_floats(Pass& pass, Cursor& cursor)
{
    do {
        const bool negative = cursor.accept("-");
        std::string numeral(cursor.word());
        // A word stops at "-", so "1.5E-3" arrives as "1.5E", "-" and "3" and is put together
        // again here.
        if (to_upper(numeral).ends_with('E') && cursor.accept("-"))
            numeral += "-" + std::string(cursor.word());

        // A word may hold any letter, so this turns away names before the conversion. The "-" is
        // allowed for the exponent joined on above.
        const bool well_formed = !numeral.empty() && numeral.find_first_not_of("0123456789.eE-") == std::string::npos;
        auto value = well_formed ? dspf_from_text(numeral) : std::nullopt;
        if (!value)
            cursor.fail("a float expected");
        else if (negative)
            dspf_negate(*value);
        // A bad value still takes up its word, so the addresses behind it do not shift.
        pass.emit(value.value_or(DspFloat()).word0, cursor);
    } while (cursor.accept(","));
}

// As the DSP's C keeps a string: a character in each word.
void emit_string(Pass& pass, Cursor& cursor)
{
    // The closing zero takes a word of its own, so "ab" fills three words.
    for (const char character : cursor.quoted() + '\0')
        pass.emit(static_cast<std::uint8_t>(character), cursor);
}

// As the host reads one: four characters in each word, the first in its low byte.
void emit_packed(Pass& pass, Cursor& cursor)
{
    std::string text = cursor.quoted();
    // At least one zero byte is always added as the end mark: 3 characters fill one word, but 4
    // characters need a second word of zeros.
    text.resize((text.size() / kBytesPerWord + 1) * kBytesPerWord);
    for (std::size_t at = 0; at < text.size(); at += kBytesPerWord)
        pass.emit(load_le32(bytes_of(text), at), cursor);
}

void advance_to(Pass& pass, Cursor& cursor)
{
    // The operand is an address, not an offset in the section. The current address itself is
    // allowed and reserves nothing.
    const WordAddress address(cursor.expression());
    if (address < pass.here())
        cursor.fail(".org cannot go backwards");
    else
        pass.reserve(address - pass.here(), cursor);
}

void align(Pass& pass, Cursor& cursor)
{
    // A boundary of 0 counts as 1, which avoids a division by zero.
    const std::uint32_t boundary = std::max(cursor.expression(), 1U);
    // At address 13 with a boundary of 8 this reserves (8 - 5) % 8 = 3 words and reaches 16. The
    // outer remainder makes it 0 when the address is already aligned. The boundary need not be a
    // power of two.
    pass.reserve((boundary - pass.here().value % boundary) % boundary, cursor);
}

void make_global(Pass& pass, Cursor& cursor)
{
    do {
        const std::string name = cursor.name();
        if (!pass.value_of(name))
            cursor.fail(name + " is not defined");
        // A set, so naming a symbol twice does no harm. finish_debug_info gives it an external
        // symbol if no declaration has done so.
        pass.globals.insert(name);
    } while (cursor.accept(","));
}

constexpr Directive kDirectives[] = {
    {".text", [](Pass& pass, Cursor& cursor) { open_standard(pass, cursor, ".text", kCoffSectionText); }},
    {".data", [](Pass& pass, Cursor& cursor) { open_standard(pass, cursor, ".data", kCoffSectionData); }},
    {".bss", [](Pass& pass, Cursor& cursor) { open_standard(pass, cursor, ".bss", kCoffSectionBss); }},
    {".sect", open_named},
    {kCinit, open_cinit_record},
    {".word", emit_words},
    {".float", emit_floats},
    {".string", emit_string},
    {".packed", emit_packed},
    {".space", [](Pass& pass, Cursor& cursor) { pass.reserve(cursor.expression(), cursor); }},
    {".org", advance_to},
    {".align", align},
    {".global", make_global},
    {".entry", [](Pass& pass, Cursor& cursor) { pass.entry = WordAddress(cursor.expression()); }},
};

} // namespace

std::span<const Directive> data_directives()
{
    return kDirectives;
}

// To be called after the last statement, because the zero count written here ends the table. A
// program without .cinit records gets no table.
void finish_cinit(Pass& pass, Cursor& cursor)
{
    if (!pass.cinit_count)
        return;
    close_cinit_record(pass, cursor);
    pass.emit(0, cursor);
}

} // namespace kaldran::tools
