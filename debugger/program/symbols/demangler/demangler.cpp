/*
 * Decodes a whole symbol name, or just the entity's own name, by running the grammar rules of the
 * decoder over it. Both entry points make a fresh Decoder, pass a name without the leading
 * separator through as it is, and otherwise start right behind that separator. The full form first
 * looks for special prefixes, then for a qualified class and a local name, and takes the rest as a
 * function or member. As C++ text has another order than the encoding, rules run silently to find
 * where a piece ends before anything is printed.
 */
#include "debugger/program/symbols/demangler/demangler.h"

#include "debugger/program/symbols/demangler/decoder.h"

namespace kaldran::debugger {
namespace {

constexpr NamePosition kAfterMark = kSeparator.size(); // every encoded name begins with one separator

// "__<block>_<number>_<name>"
bool is_local_name(const Decoder& in, NamePosition start)
{
    return in.has(start, kSeparator) && in.is_digit(start + kSeparator.size());
}

NamePosition local_name(Decoder& in, NamePosition start)
{
    // In "____4_12_count" the block is 4, the number 12, and "count" is printed. The call to
    // digit() demands at least one digit in the number; is_local_name has already seen one in the
    // block.
    const NamePosition number = in.expect(in.skip_digits(start + kSeparator.size()), '_');
    const NamePosition name = in.expect(in.skip_digits(in.digit(number).end), '_');
    in.emit(in.from(name));
    return name + in.from(name).size();
}

// "<name>__<class><type>", where the class or the type may be missing.
NamePosition function_or_member(Decoder& in, NamePosition name)
{
    // The name comes first in the encoding but is printed after the return type and the class, so
    // this pass only measures it.
    const NamePosition name_end = in.silently([&] { return dem_entity_name(in, name); });
    if (in.at_end(name_end) || in.failed())
        return dem_entity_name(in, name);

    const NamePosition owner = name_end + kSeparator.size();
    const bool is_member = in.at(owner) != 'F';
    const NamePosition owner_end = is_member ? in.silently([&] { return dem_class_name(in, owner); }) : owner;
    const bool has_type = !in.at_end(owner_end);
    // An 'S' before the type is stepped over and leaves no trace in the text.
    const NamePosition type = in.at(owner_end) == 'S' ? owner_end + 1 : owner_end;

    if (has_type)
        dem_type_lead(in, type, false, true);
    if (is_member) {
        dem_class_name(in, owner);
        in.emit("::");
    }
    // The class goes along only when a type follows; without it a constructor prints as the plain
    // "__ct".
    dem_entity_name(in, name, kUncounted, has_type ? std::optional(owner) : std::nullopt);
    return has_type ? dem_type_trail(in, type, false) : owner_end;
}

NamePosition virtual_table(Decoder& in, NamePosition start)
{
    constexpr std::string_view kAmbiguous = "__A";
    NamePosition position = dem_type(in, start);
    // Has to be tested before the bare separator, with which it begins. "3Foo__3Bar" gives "Foo in
    // Bar".
    if (in.has(position, kAmbiguous)) {
        in.emit(" (ambiguous)");
        position += kAmbiguous.size();
    }
    if (!in.has(position, kSeparator))
        return position;
    in.emit(" in ");
    return dem_type(in, position + kSeparator.size());
}

struct CompilerSymbol {
    std::string_view prefix;
    std::string_view text;
    NamePosition (*subject)(Decoder&, NamePosition);
};

constexpr CompilerSymbol kCompilerSymbols[] = {
    {"__vtbl__", "virtual function table for ", virtual_table},
    {"__CBI__", "can-be-instantiated flag for ", function_or_member},
    {"__DNI__", "do-not-instantiate flag for ", function_or_member},
    {"__TIR__", "template-instantiation-request flag for ", function_or_member},
    {"__TID_", "type identifier for ", dem_type},
    {"__T_", "typeinfo for ", dem_type},
};

NamePosition full_name(Decoder& in, NamePosition start)
{
    // No prefix in the table begins another, so the order of the entries does not matter.
    for (const CompilerSymbol& symbol : kCompilerSymbols) {
        if (in.has(start, symbol.prefix)) {
            in.emit(symbol.text);
            return symbol.subject(in, start + symbol.prefix.size());
        }
    }
    if (in.has(start, "__Q"))
        return dem_class_name(in, start + kSeparator.size());
    return is_local_name(in, start) ? local_name(in, start) : function_or_member(in, start);
}

} // namespace

DemangledName dem_demangle_full(std::string_view name, std::size_t capacity)
{
    Decoder in(name, capacity);
    // Characters left over after a complete name are an error too, though the text produced so far
    // is kept.
    if (!name.starts_with(kSeparator))
        in.emit(name);
    else if (const NamePosition end = full_name(in, kAfterMark); !in.at_end(end))
        in.fail(end);
    return in.result();
}

DemangledName dem_demangle_short(std::string_view name, std::size_t capacity)
{
    Decoder in(name, capacity);
    if (!name.starts_with(kSeparator))
        in.emit(name);
    else if (is_local_name(in, kAfterMark))
        local_name(in, kAfterMark);
    else
        dem_entity_name(in, kAfterMark);
    return in.result();
}

} // namespace kaldran::debugger
