// Encoded names: entities, classes, and the arguments of templates.
#include "debugger/program/symbols/demangler/decoder.h"

#include <string>

namespace kaldran::debugger {
namespace {

constexpr std::string_view kTemplateMark = "__pt__";
constexpr std::size_t kSpecialNameLength = 4; // "__ct"

struct OperatorName {
    std::string_view code;
    std::string_view text;
};

// A code matches only when the name ends right behind it, so "ad" does not catch "adv" and the
// order of the entries is free.
constexpr OperatorName kOperators[] = {
    {"apl", "+="}, {"ami", "-="},    {"amu", "*="},  {"adv", "/="},  {"amd", "%="},    {"aer", "^="},
    {"aad", "&="}, {"aor", "|="},    {"ars", ">>="}, {"als", "<<="}, {"nwa", "new[]"}, {"dla", "delete[]"},
    {"nw", "new"}, {"dl", "delete"}, {"pl", "+"},    {"mi", "-"},    {"ml", "*"},      {"dv", "/"},
    {"md", "%"},   {"er", "^"},      {"ad", "&"},    {"or", "|"},    {"co", "~"},      {"nt", "!"},
    {"as", "="},   {"lt", "<"},      {"gt", ">"},    {"ls", "<<"},   {"rs", ">>"},     {"eq", "=="},
    {"ne", "!="},  {"le", "<="},     {"ge", ">="},   {"aa", "&&"},   {"oo", "||"},     {"pp", "++"},
    {"mm", "--"},  {"cm", ","},      {"rm", "->*"},  {"rf", "->"},   {"cl", "()"},     {"vc", "[]"},
};

bool ends_name(const Decoder& in, NamePosition position)
{
    return in.at_end(position) || in.has(position, kSeparator);
}

NamePosition characters(Decoder& in, NamePosition start, std::size_t count)
{
    // What is there gets printed before the failure is noted, because emit() drops everything
    // after an error.
    const std::string_view text = in.from(start).substr(0, count);
    in.emit(text);
    return text.size() == count ? start + count : in.fail(start + text.size());
}

// Constructors, destructors and operators; nothing for an ordinary name that happens to begin with "__".
std::optional<NamePosition> special_name(Decoder& in, NamePosition start, std::optional<NamePosition> class_name)
{
    const NamePosition code = start + kSeparator.size();
    // The caller has checked for the leading "__". The class is encoded behind the name, so its
    // position is handed in; for "Q2_3Foo3Bar" only the last component is wanted, which gives
    // "Bar" or "~Bar".
    if (in.has(code, "ct") || in.has(code, "dt")) {
        if (!class_name)
            return characters(in, start, kSpecialNameLength);
        in.emit(in.has(code, "dt") ? "~" : "");
        dem_class_name(in, *class_name, true);
        return start + kSpecialNameLength;
    }
    if (in.has(code, "op")) {
        // A conversion operator carries its target type directly behind the code: "__opi" gives
        // "operator int".
        in.emit("operator ");
        return dem_type(in, start + kSpecialNameLength);
    }
    for (const OperatorName& name : kOperators) {
        if (in.has(code, name.code) && ends_name(in, code + name.code.size())) {
            in.emit("operator ");
            in.emit(name.text);
            return code + name.code.size();
        }
    }
    return std::nullopt;
}

// Of three underscores in a row, the first still belongs to the name.
std::size_t uncounted_length(const Decoder& in, NamePosition start)
{
    // Starting one character in keeps a name that itself begins with "__" from ending at once with
    // no length. In "f___3Foo" the test at index 1 finds a third underscore and moves on, so the
    // name is "f_".
    NamePosition end = in.at_end(start) ? start : start + 1;
    while (!ends_name(in, end) || in.at(end + kSeparator.size()) == '_')
        ++end;
    return end - start;
}

NamePosition ordinary_name(Decoder& in, NamePosition start, std::size_t length)
{
    // A counted name is searched for the template mark only inside its own length, so a mark
    // further on in the input is not taken for its own. An uncounted one stops at the first
    // separator, which may be the start of that mark.
    const std::size_t own_length =
        length == kUncounted ? uncounted_length(in, start) : in.from(start).substr(0, length).find(kTemplateMark);
    if (own_length == std::string_view::npos)
        return characters(in, start, length);
    const NamePosition end = characters(in, start, own_length);
    return in.has(end, kTemplateMark) ? dem_template_args(in, end + kTemplateMark.size()) : end;
}

NamePosition counted_name(Decoder& in, NamePosition start)
{
    // In "3Foo" the count is 3. A count of zero fails in number(), and nested() then gives up
    // before the 0 could be taken for kUncounted.
    const NameCount length = in.number(start);
    return dem_entity_name(in, length.end, length.value);
}

NamePosition qualified_name(Decoder& in, NamePosition start, bool last_only)
{
    const NameCount components = in.number(start + 1);
    NamePosition position = in.expect(components.end, '_');
    // Captures `position` by reference, so each call reads the component at which the loop has
    // arrived.
    const auto component = [&] { return dem_class_name(in, position, last_only); };
    for (std::size_t left = components.value; left > 1 && !in.failed(); --left) {
        // "Q2_3Foo3Bar" gives "Foo::Bar". With last_only the earlier components are still read,
        // silently, because only reading them shows where the last one starts.
        position = last_only ? in.silently(component) : component();
        in.emit(last_only ? "" : "::");
    }
    return component();
}

char literal_character(char code)
{
    // The two strings run in parallel: "n5" becomes "-5" and "1d5" becomes "1.5". Other characters
    // stand for themselves.
    constexpr std::string_view kCodes = "dnp";
    constexpr std::string_view kMeanings = ".-+";
    const std::size_t index = kCodes.find(code);
    return index == std::string_view::npos ? code : kMeanings[index];
}

NamePosition literal(Decoder& in, NamePosition type, NamePosition start)
{
    // `type` is where the type begins and `start` is the 'L' of the value. Type "Cb" is a boolean,
    // which prints as a word without a cast. For others the cast begins at the type's second
    // character, leaving out the const: "CiL2n5" gives "(int)-5".
    const bool boolean = start - type == 2 && in.at(type + 1) == 'b';
    if (!boolean) {
        in.emit("(");
        dem_type(in, type + 1);
        in.emit(")");
    }
    const NameCount length = in.length(start + 1);
    std::string text;
    NamePosition position = length.end;
    // An underscore ends the digits early, and the short text then fails below, after the part
    // that was read has been printed.
    for (; text.size() < length.value && !in.at_end(position) && in.at(position) != '_'; ++position)
        text += literal_character(in.at(position));
    if (!boolean)
        in.emit(text);
    if (text.size() < length.value)
        return in.fail(position);
    if (boolean)
        in.emit(text.find_first_not_of('0') == std::string::npos ? "false" : "true");
    return position;
}

// "LM<offset>_L<length><index>_<member>": a negative index stands for a member that is not virtual.
NamePosition member_pointer(Decoder& in, NamePosition type, NamePosition start)
{
    // The chain checks each delimiter on its way to the index; a failed step sets the error, which
    // silences all later output.
    const NameCount length = in.digit(in.expect(in.expect(in.skip_digits(start + 2), '_'), 'L'));
    const NamePosition index = length.end;
    const NamePosition member = in.expect(in.skip_any(index, "0123456789n"), '_');
    const auto emit_owner = [&] {
        in.emit("&");
        // Two characters on, past the qualifier and the 'M', stands the class alone, so dem_type
        // prints just that.
        dem_type(in, type + 2);
        in.emit("::");
    };
    // "CM3FooFi_vLM0_L2n1_3bar" takes this branch and gives "&Foo::bar".
    if (in.at(index) == 'n') {
        emit_owner();
        return counted_name(in, member);
    }
    const NamePosition end = in.expect(member, '0');
    // Index 0 is the null pointer, printed as a cast of 0. Other indexes have no member name to
    // show, only their number, and in both cases a '0' fills the member's place.
    if (length.value == 1 && in.at(index) == '0') {
        in.emit("(");
        dem_type(in, type);
        in.emit(")0");
    } else {
        emit_owner();
        in.emit("virtual-function-");
        characters(in, index, length.value);
    }
    return end;
}

} // namespace

NamePosition dem_entity_name(Decoder& in, NamePosition start, std::size_t length,
                             std::optional<NamePosition> class_name)
{
    // The key must hold whatever changes the text, since a remembered piece can stand in for a new
    // reading. The class position is raised by one so that 0 can mean no class.
    const PieceKey key{Piece::EntityName, start, length, class_name ? *class_name + 1 : 0};
    return in.nested(key, [&] {
        std::optional<NamePosition> special;
        // A counted name shorter than "__ct" cannot hold a special name; without this test the
        // rule could read past its length.
        if ((length == kUncounted || length >= kSpecialNameLength) && in.has(start, kSeparator))
            special = special_name(in, start, class_name);
        const NamePosition end = special ? *special : ordinary_name(in, start, length);
        // Guards against a rule that stops short or overruns, for instance a template list whose
        // own count disagrees with the name's.
        const bool whole = length == kUncounted ? ends_name(in, end) : end - start == length;
        return whole ? end : in.fail(end);
    });
}

NamePosition dem_class_name(Decoder& in, NamePosition start, bool last_only)
{
    // A plain class has one component, so last_only makes no difference to it, and dem_entity_name
    // does the remembering.
    if (in.at(start) != 'Q')
        return counted_name(in, start);
    return in.nested({Piece::ClassName, start, 0, last_only ? 1U : 0U},
                     [&] { return qualified_name(in, start, last_only); });
}

// The count in front of the list is in characters, not arguments.
NamePosition dem_template_args(Decoder& in, NamePosition start)
{
    in.emit("<");
    const NameCount length = in.number(start);
    NamePosition position = in.expect(length.end, '_');
    while (!in.failed()) {
        if (in.at_end(position) || in.at(position) == '_')
            return in.fail(position);
        position = in.at(position) == 'X' ? dem_value_arg(in, position) : dem_type(in, position);
        // The count starts at the underscore: in "Foo__pt__3_ic" the 3 covers "_ic", so 'i' leaves
        // the position at 2, a comma follows, and 'c' reaches 3 and closes "Foo<int, char>".
        if (position - length.end >= length.value)
            break;
        in.emit(", ");
    }
    in.emit(">");
    return position;
}

NamePosition dem_value_arg(Decoder& in, NamePosition start)
{
    const NamePosition type = start + 1;
    // Whether the type is printed at all depends on the value behind it, so it is first read
    // silently. A digit there starts the counted name of an entity, printed with "&" and no type.
    const NamePosition value = in.silently([&] { return dem_type(in, type); });
    if (in.is_digit(value)) {
        in.emit("&");
        return counted_name(in, value);
    }
    // Must come before the test for a bare 'L', which would take a member pointer for a literal.
    if (in.has(value, "LM"))
        return member_pointer(in, type, value);
    return in.at(value) == 'L' ? literal(in, type, value) : in.fail(value);
}

} // namespace kaldran::debugger
