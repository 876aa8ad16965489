/*
 * Feeds encoded symbol names to the demangler and compares the text, the error flag and the size
 * it reports. The table kNames drives the comparison of the full and the short form, and it also
 * supplies the raw material that a later test damages at random. Other tests cover prefixes for
 * special symbols, names that must be refused, output cut to a given size, and nesting too deep to
 * follow. The helper functions build long names and their expected text, so depth can be varied by
 * a number.
 */
#include "debugger/program/symbols/demangler/demangler.h"

#include <random>

#include <gtest/gtest.h>

namespace kaldran::debugger {
namespace {

// full is what dem_demangle_full must return for encoded, and own what dem_demangle_short must
// return. The fields are views, so the strings behind them must outlive the case.
struct NameCase {
    std::string_view encoded;
    std::string_view full;
    std::string_view own;
};

// The first two entries come back unchanged and must stay first: the damage test picks from index
// 2 on, and an empty name there would make its modulo divide by zero. Counts in the encodings
// cover all that follows them: in 12Foo__pt__2_i, 12 is the length of Foo__pt__2_i and 2 that of
// _i. A literal carries its own length too, so L2n5 is the two characters n5, read as -5.
constexpr NameCase kNames[] = {
    {"", "", ""},
    {"main", "main", "main"},
    {"__f__3FooFi", "Foo::f(int)", "f"},
    {"__x__3Foo", "Foo::x", "x"},
    {"__f___3FooSFUlSc", "Foo::f_(unsigned long, signed char)", "f_"},
    {"__get__Q2_3Foo3BarCFv", "Foo::Bar::get() const ", "get"},
    {"__size__3FooFv_i", "int Foo::size()", "size"},
    {"____1_2_count", "count", "count"},

    {"____ct__3FooFv", "Foo::Foo()", "__ct"},
    {"____dt__Q2_3Foo3BarFv", "Foo::Bar::~Bar()", "__dt"},
    {"____pl__3FooFRC3Foo", "Foo::operator +(const Foo &)", "operator +"},
    {"____nwa__FUi", "operator new[](unsigned int)", "operator new[]"},
    {"____opPc__3FooFv", "Foo::operator char *()", "operator char *"},
    {"____plx__3FooFv", "Foo::__plx()", "__plx"},

    {"__g__FPFi_v", "g(void (*)(int))", "g"},
    {"__g__FPA10_iRA0_Cd", "g(int (*)[10], const double (&)[])", "g"},
    {"__g__FM3FooFi_lCPc", "g(long (Foo::*)(int), char *const )", "g"},
    {"__h__FPCcT1", "h(const char *, const char *)", "h"},
    {"__h__FifN22i", "h(int, float, float, float, int)", "h"},
    {"__k__Fie", "k(int, ...)", "k"},
    {"__m__Fve", "m(...)", "m"},

    {"__f__12Foo__pt__2_iFv", "Foo<int>::f()", "f"},
    {"__max__pt__4_iPc__Fv", "max<int, char *>()", "max<int, char *>"},
    {"__v__18Foo__pt__8_XCiL2n5", "Foo<(int)-5>::v", "v"},
    {"__v__17Foo__pt__7_XCbL11", "Foo<true>::v", "v"},
    {"__v__18Foo__pt__8_XPi3var", "Foo<&var>::v", "v"},
    {"__v__29Foo__pt__18_XCM1AiLM0_L2n1_1m", "Foo<&A::m>::v", "v"},
    {"__v__27Foo__pt__16_XCM1AiLM0_L13_0", "Foo<&A::virtual-function-3>::v", "v"},
    {"__v__27Foo__pt__16_XCM1AiLM0_L10_0", "Foo<(int A::*const )0>::v", "v"},
};

TEST(Demangler, DecodesBothForms)
{
    for (const NameCase& name : kNames) {
        SCOPED_TRACE(name.encoded);
        const DemangledName full = dem_demangle_full(name.encoded);
        EXPECT_EQ(full.text, name.full);
        EXPECT_FALSE(full.error);
        // The short form drops the enclosing classes and the parameters but keeps template
        // arguments of the function itself, as in max<int, char *>. Constructors and destructors
        // stay encoded, as __ct and __dt.
        const DemangledName own = dem_demangle_short(name.encoded);
        EXPECT_EQ(own.text, name.own);
        EXPECT_FALSE(own.error);
    }
}

TEST(Demangler, KnowsTheCompilersOwnSymbols)
{
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"____vtbl__3Foo", "virtual function table for Foo"},
        {"____vtbl__3Foo__A__3Bar", "virtual function table for Foo (ambiguous) in Bar"},
        {"____CBI__f__Fi", "can-be-instantiated flag for f(int)"},
        {"____DNI__f__Fi", "do-not-instantiate flag for f(int)"},
        {"____TIR__f__Fi", "template-instantiation-request flag for f(int)"},
        {"____TID_Pi", "type identifier for int *"},
        {"____T_3Foo", "typeinfo for Foo"},
        {"____Q2_1A1B", "A::B"},
    };
    for (const auto& [encoded, text] : cases) {
        EXPECT_EQ(dem_demangle_full(encoded).text, text);
        EXPECT_FALSE(dem_demangle_full(encoded).error) << encoded;
    }
}

TEST(Demangler, RefusesWhatIsNotInTheGrammar)
{
    // Among these, 3Fo promises three characters and has two, A3i lacks the underscore after its
    // bound, and FiT2 repeats a second parameter that does not exist yet. In FiT1T2 the second
    // parameter exists but is itself a repeat.
    for (const std::string_view encoded :
         {"__f__3Fo", "__f__9Foo", "__f__0Fv", "__f__Fz", "__f__FT0", "__f__FiT2", "__f__FiT1T2", "__f__F",
          "____vtbl__3Foox", "____1_count", "__f__12Foo__pt__2__Fv", "__f__FA3i", "__f__99999999999999999999999Foo"})
        EXPECT_TRUE(dem_demangle_full(encoded).error) << encoded;
    // An error does not discard the text: what was decoded before the stray x is still returned.
    EXPECT_EQ(dem_demangle_full("____vtbl__3Foox").text, "virtual function table for Foo");
}

TEST(Demangler, CutsTheTextAndTellsTheSizeNeeded)
{
    // The size includes a terminator, so 8 leaves room for the seven characters of Foo::f( and the
    // whole Foo::f(int) needs 11 + 1 = 12.
    const DemangledName name = dem_demangle_full("__f__3FooFi", 8);
    EXPECT_EQ(name.text, "Foo::f(");
    EXPECT_TRUE(name.overflow);
    EXPECT_FALSE(name.error);
    EXPECT_EQ(name.needed_size, 12U);
    EXPECT_FALSE(dem_demangle_full("__f__3FooFi", 12).overflow);
}

std::string repeated(std::string_view piece, int count)
{
    std::string text;
    while (count-- > 0)
        text += piece;
    return text;
}

// Foo<Foo<...<int>...>>::f(), its template nested `depth` deep.
NameCase nested_template(int depth, std::string& encoded, std::string& full)
{
    std::string component = "12Foo__pt__2_i";
    for (int level = 1; level < depth; ++level) {
        // The count after __pt__ includes the underscore that follows it, hence the + 1. At depth
        // 2 the 14 characters of 12Foo__pt__2_i give 26Foo__pt__15_12Foo__pt__2_i.
        const std::string name = "Foo__pt__" + std::to_string(component.size() + 1) + "_" + component;
        component = std::to_string(name.size()) + name;
    }
    encoded = "__f__" + component + "Fv";
    full = repeated("Foo<", depth) + "int" + repeated(">", depth) + "::f()";
    // The views point into the caller's two strings, so a case is valid only until the next call
    // overwrites them.
    return {encoded, full, "f"};
}

// Nesting beyond the depth limit would overflow the stack; within it, a name decodes whatever its shape.
TEST(Demangler, EndlessNestingIsAnError)
{
    EXPECT_TRUE(dem_demangle_full("__f__F" + repeated("P", 1000000) + "i").error);
    EXPECT_TRUE(dem_demangle_full("____" + repeated("Q1_", 1000000) + "1A").error);
    EXPECT_FALSE(dem_demangle_full("__f__F" + repeated("P", 40) + "i").error);

    // The first F opens the parameter list of f and the other 89 each open a nested function type,
    // so 1 + 89 opening brackets face 90 closing ones.
    const DemangledName functions = dem_demangle_full("__f__" + repeated("F", 90) + "i");
    EXPECT_FALSE(functions.error);
    EXPECT_EQ(functions.text, "f(" + repeated("(", 89) + "int" + repeated(")", 90));

    std::string encoded;
    std::string full;
    for (const int depth : {15, 40}) {
        const NameCase name = nested_template(depth, encoded, full);
        EXPECT_EQ(dem_demangle_full(name.encoded).text, name.full) << depth;
        EXPECT_FALSE(dem_demangle_full(name.encoded).error) << depth;
    }
    EXPECT_TRUE(dem_demangle_full(nested_template(100, encoded, full).encoded).error);
}

TEST(Demangler, DamagedNamesKeepTheResultsConsistent)
{
    // The fixed seed repeats the same sequence on each run, so a failing name can be reproduced.
    std::mt19937 random(1);
    for (int round = 0; round < 20000; ++round) {
        std::string name(kNames[2 + random() % (std::size(kNames) - 2)].encoded);
        name[random() % name.size()] = "_0129QFPMANTXLCe"[random() % 16];
        name.resize(name.size() - random() % 3);
        const DemangledName result = dem_demangle_full(name, 16);
        // A damaged name may still be valid, so the error flag is not checked. The sizes must
        // agree either way: a needed size of 12 gives 11 characters and no overflow, one of 40
        // gives 15 and an overflow.
        ASSERT_EQ(result.overflow, result.needed_size > 16) << name;
        ASSERT_EQ(result.text.size(), std::min<std::size_t>(result.needed_size, 16) - 1) << name;
    }
}

} // namespace
} // namespace kaldran::debugger
