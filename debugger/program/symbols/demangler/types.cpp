// Encoded types and argument lists.
#include "debugger/program/symbols/demangler/decoder.h"

#include <array>

namespace kaldran::debugger {
namespace {

struct BaseType {
    char code;
    std::string_view text;
};

// Codes are case-sensitive: 'l' is long and 'L' is long long.
constexpr BaseType kBaseTypes[] = {
    {'b', "bool"},      {'c', "char"},        {'d', "double"}, {'f', "float"}, {'i', "int"},     {'l', "long"},
    {'L', "long long"}, {'r', "long double"}, {'s', "short"},  {'v', "void"},  {'w', "wchar_t"},
};

// A repetition names its argument with one digit, so only the first nine can be repeated.
struct ArgumentHistory {
    // Ten slots let any single digit index the array. Slot 0 is never filled, so a reference to
    // argument 0 fails, as does one to an argument not yet read.
    std::array<std::optional<NamePosition>, 10> starts;
    std::size_t next = 1;
};

NamePosition skip_qualifiers(const Decoder& in, NamePosition start)
{
    return in.skip_any(start, "CV");
}

NamePosition qualifiers(Decoder& in, NamePosition position)
{
    for (const NamePosition end = skip_qualifiers(in, position); position < end; ++position)
        in.emit(in.at(position) == 'C' ? "const " : "volatile ");
    return position;
}

NamePosition base_type(Decoder& in, NamePosition start)
{
    NamePosition position = qualifiers(in, start);
    if (in.is_digit(position) || in.at(position) == 'Q')
        return dem_class_name(in, position);
    // At most one sign letter is taken, after the qualifiers: "CUi" gives "const unsigned int".
    if (in.at(position) == 'S' || in.at(position) == 'U')
        in.emit(in.at(position++) == 'S' ? "signed " : "unsigned ");
    for (const BaseType& type : kBaseTypes) {
        if (type.code == in.at(position)) {
            in.emit(type.text);
            return position + 1;
        }
    }
    return in.fail(position);
}

NamePosition skip_class_name(Decoder& in, NamePosition start)
{
    return in.silently([&] { return dem_class_name(in, start); });
}

void lead(Decoder& in, NamePosition start, bool parenthesise, bool blank)
{
    // Prints the part left of the name from the inside out, so the type pointed to comes before
    // the star. `parenthesise` says that a pointer or reference surrounds this type; only
    // functions and arrays act on it, and trail() must get the same value to close the bracket.
    // "PFi_v" gives "void (*" here and ")(int)" there.
    const NamePosition code = skip_qualifiers(in, start);
    const NamePosition rest = code + 1;
    switch (in.at(code)) {
    case 'P':
    case 'R':
        dem_type_lead(in, rest, true, true);
        in.emit(in.at(code) == 'P' ? "*" : "&");
        // Qualifiers in front of the 'P' belong to the pointer itself and go behind the star:
        // "PCc" is "const char *", while "CPc" has its const after the star.
        qualifiers(in, start);
        break;
    case 'M':
        // The class is encoded before the member's type but printed after it, so it is skipped
        // first and read again: "M3Fooi" gives "int Foo::*".
        dem_type_lead(in, skip_class_name(in, rest), true, true);
        dem_class_name(in, rest);
        in.emit("::*");
        qualifiers(in, start);
        break;
    case 'F':
        // The return type stands behind the arguments after an underscore, so they are read
        // silently to reach it. Function symbols may lack it, and then nothing is printed.
        if (const NamePosition end = in.silently([&] { return dem_arg_list(in, rest); }); in.at(end) == '_')
            dem_type_lead(in, end + 1, false, true);
        in.emit(parenthesise ? "(" : "");
        break;
    case 'A':
        dem_type_lead(in, in.expect(in.skip_digits(rest), '_'), false, true);
        in.emit(parenthesise ? "(" : "");
        break;
    default:
        base_type(in, start);
        in.emit(blank ? " " : "");
    }
}

NamePosition function_trail(Decoder& in, NamePosition start, NamePosition arguments)
{
    const NamePosition end = dem_arg_list(in, arguments);
    // Something other than 'F' at the start means qualifiers of the function itself, as in a const
    // member function; they go behind the argument list.
    if (in.at(start) != 'F') {
        in.emit(" ");
        qualifiers(in, start);
    }
    return in.at(end) == '_' ? dem_type_trail(in, end + 1, false) : end;
}

NamePosition array_trail(Decoder& in, NamePosition bound)
{
    const NamePosition end = in.skip_digits(bound);
    in.emit("[");
    // A bound of 0 stands for an unknown size and prints as "[]". Further dimensions follow from
    // the element's trail: "A2_A3_i" gives "int [2][3]".
    if (!in.has(bound, "0_"))
        in.emit(in.from(bound).substr(0, end - bound));
    const NamePosition element = in.expect(end, '_');
    in.emit("]");
    return dem_type_trail(in, element, false);
}

NamePosition trail(Decoder& in, NamePosition start, bool parenthesise)
{
    const NamePosition code = skip_qualifiers(in, start);
    const NamePosition rest = code + 1;
    switch (in.at(code)) {
    case 'P':
    case 'R':
        return dem_type_trail(in, rest, true);
    case 'M':
        return dem_type_trail(in, skip_class_name(in, rest), true);
    case 'F':
        in.emit(parenthesise ? ")" : "");
        return function_trail(in, start, rest);
    case 'A':
        in.emit(parenthesise ? ")" : "");
        return array_trail(in, rest);
    default:
        // lead() has already printed the base type; this pass only finds its end, which the
        // callers need to go on.
        return in.silently([&] { return base_type(in, start); });
    }
}

// "T2" repeats the second argument once, "N32" three times.
NamePosition repeated_argument(Decoder& in, NamePosition start, ArgumentHistory& history)
{
    // In "N32" the first digit is the number of copies and the second the argument. A missing
    // digit counts as 0 and so ends at the empty slot.
    const NameCount copies = in.at(start) == 'N' ? in.digit(start + 1) : NameCount{1, start + 1};
    const NameCount which = in.digit(copies.end);
    const std::optional<NamePosition> type = history.starts[which.value];
    if (!type)
        return in.fail(which.end);
    // Copies use up argument numbers but store no start. In "iT1cT3" the copy is argument 2 and
    // the char argument 3, giving "int, int, char, char".
    for (std::size_t copy = 0; copy < copies.value; ++copy, ++history.next) {
        in.emit(copy > 0 ? ", " : "");
        dem_type(in, *type);
    }
    return which.end;
}

NamePosition argument(Decoder& in, NamePosition start, ArgumentHistory& history)
{
    if (in.at(start) == 'T' || in.at(start) == 'N')
        return repeated_argument(in, start, history);
    // Later arguments are still counted, but the test keeps them from being written past the
    // array.
    if (history.next < history.starts.size())
        history.starts[history.next] = start;
    ++history.next;
    return dem_type(in, start);
}

NamePosition arguments(Decoder& in, NamePosition position)
{
    // Each list numbers its own arguments, so a function pointer among them starts again at 1.
    ArgumentHistory history;
    while (true) {
        position = argument(in, position, history);
        // An 'e' announces the ellipsis and '_' the return type; both are left for the caller. The
        // test for failure is needed because a failed rule need not advance, and the loop would
        // never end.
        if (in.failed() || in.at_end(position) || in.at(position) == 'e' || in.at(position) == '_')
            return position;
        in.emit(", ");
    }
}

} // namespace

// A repeated argument prints the same type again.
NamePosition dem_type(Decoder& in, NamePosition start)
{
    // Not nested() here, since the two halves count the depth themselves. Only the right half
    // knows where the type ends.
    return in.remembered({Piece::Type, start}, [&] {
        dem_type_lead(in, start, false, false);
        return dem_type_trail(in, start, false);
    });
}

void dem_type_lead(Decoder& in, NamePosition start, bool parenthesise, bool blank)
{
    const std::size_t flags = (parenthesise ? 2U : 0U) | (blank ? 1U : 0U);
    // Both flags change the text and so are part of the key. This half has no end to report, so
    // the rule returns its start just to satisfy nested().
    in.nested({Piece::TypeLead, start, 0, flags}, [&] {
        lead(in, start, parenthesise, blank);
        return start;
    });
}

NamePosition dem_type_trail(Decoder& in, NamePosition start, bool parenthesise)
{
    return in.nested({Piece::TypeTrail, start, 0, parenthesise ? 1U : 0U},
                     [&] { return trail(in, start, parenthesise); });
}

NamePosition dem_arg_list(Decoder& in, NamePosition start)
{
    in.emit("(");
    // A 'v' in first place means no arguments: "v" gives "()", "ve" gives "(...)" and "ie" gives
    // "(int, ...)".
    const bool empty = in.at(start) == 'v';
    NamePosition end = empty ? start + 1 : arguments(in, start);
    if (in.at(end) == 'e') {
        in.emit(empty ? "..." : ", ...");
        ++end;
    }
    in.emit(")");
    return end;
}

} // namespace kaldran::debugger
