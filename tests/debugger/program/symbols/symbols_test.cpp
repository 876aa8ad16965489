// Loading symbol tables, and the lookups in them.
#include "debugger/program/symbols/lookup.h"
#include "debugger/program/symbols/scope.h"
#include "debugger/shell/settings/options.h"
#include "debugger/target/control/breakpoints.h"
#include "debugger/target/control/memory_map.h"
#include "debugger/target/control/registers.h"
#include "hardware/instruction_word.h"
#include "tests/support/coff/object_builder.h"
#include "tests/support/connected_target/connected_target.h"

#include <gmock/gmock.h>

namespace kaldran::debugger {
namespace {

using test::kTextStart;
using test::ObjectBuilder;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using enum StorageClass;

constexpr WordAddress kMain(kTextStart);
constexpr WordAddress kHelper(kTextStart + 32);
constexpr CTypeWord kIntArray(std::uint16_t{0x34});

// Member offsets are in bits, so _y at 32 is the second word of a 64-bit structure. The returned
// index lets a variable name this definition as its type.
std::uint32_t add_point_tag(ObjectBuilder& builder)
{
    const std::uint32_t tag = builder.begin_tag("_point");
    builder.variable("_x", StructMember, 0);
    builder.variable("_y", StructMember, 32);
    builder.end_tag(tag);
    return tag;
}

// _RED occurs in each enumeration made here, while the _LAST name is unique to one, so a lookup
// can be tested with both a shared and an unshared constant.
void add_enum(ObjectBuilder& builder, const std::string& name, std::uint32_t first_value)
{
    const std::uint32_t tag = builder.begin_tag(name, EnumTag);
    builder.variable("_RED", EnumConstant, first_value);
    builder.variable(name + "_LAST", EnumConstant, first_value + 1);
    builder.end_tag(tag);
}

// Line 14 of main has two stretches, like the head of a loop.
Bytes sample_program(CoffLayout layout = {})
{
    ObjectBuilder builder;
    builder.output.layout = layout;
    builder.file("main.c");
    builder.add({.name = ".text", .value = kTextStart, .section = 1, .storage = Static});
    add_point_tag(builder);
    // The argument is evaluated first, so a second, identical definition of the tag goes in ahead
    // of _origin, and _origin refers to that one. The loader has to merge it with the definition
    // added just before.
    builder.variable("_origin", External, 0x2000, BasicType::Struct, {.tag_index = add_point_tag(builder), .size = 64});
    add_enum(builder, "_outer", 10);
    builder.variable("_n", Static, 0x2010);
    builder.begin_function({"_main", 32, 10, 20, {{4, 3}, {8, 5}, {12, 6}, {20, 5}, {24, 11}}});
    builder.variable("_n", Auto, 1);
    builder.variable("_again", Label, kTextStart + 12);
    // The block holds from offset 12 up to, but not including, 20. Inside it _n is 2, outside it
    // 1, and the static _n of the file lies behind both.
    builder.mark(".bb", kTextStart + 12);
    builder.variable("_n", Auto, 2);
    add_enum(builder, "_inner", 20);
    builder.mark(".eb", kTextStart + 20);
    builder.end_function();

    // The suffix after the semicolon is dropped on loading; the tests look the file up as
    // helper.c.
    builder.file("helper.c;1");
    builder.variable("_n", Static, 0x2011);
    // The name is longer than the eight bytes a COFF symbol entry can hold, so it also exercises
    // the string table.
    builder.begin_function({"_a_helper_with_a_long_name", 16, 1, 4, {{2, 2}, {10, 4}}});
    builder.variable("_count", RegisterParameter, 4);
    builder.variable("_calls", Static, 0x2012);
    // The same name as the register parameter, at frame offset -2: the loader links this entry to
    // the other as its stack copy and does not offer a second variable.
    builder.variable("_count", Argument, static_cast<std::uint32_t>(-2));
    builder.end_function();
    builder.variable("_second", External, 0x2031); // later in the list, which is built from its head
    builder.variable("_first", External, 0x2030);
    // The dimensions end at the first zero, so only 10 survives and the 5 is ignored. At 320 bits
    // the array takes ten words and ends at 0x202A, exactly where the label _table_end stands.
    builder.variable("_table", External, 0x2020, kIntArray, {.size = 320, .dimensions = {10, 0, 5, 0}});
    builder.label("_table", 0x2020);
    builder.label("_table_end", 0x202A);
    return builder.bytes();
}

struct Symbols : ::testing::Test, test::ConnectedTarget {
    // Scope follows the program counter, so this decides which names the next lookups can see. A
    // failed assertion leaves only this function; the test calling it goes on.
    static void go_to(WordAddress pc) { ASSERT_TRUE(tgt_write_register(kRowPc, pc.value)); }

    // The value is an address for a static or external variable and a frame offset or register
    // number for a local one. With a file given, the search starts from that file.
    static std::optional<std::uint32_t> value_of(std::string_view name, const SourceFile* file = nullptr)
    {
        const VariableSym* variable = sym_find_variable(name, file).variable;
        return variable ? std::optional(variable->value) : std::nullopt;
    }

    static std::string name_of(const VariableSym* variable) { return variable ? variable->name : "none"; }

    // Gives line, number of lines, and the address range in hexadecimal with its end excluded, as
    // in 10+2 1000-1004.
    static std::string text_of(const std::optional<LineSpan>& span)
    {
        return span ? pc_format("%d+%d %x-%x", span->line, span->line_count, span->start, span->end) : "none";
    }
};

// The file's version, whether it is byte-swapped, and option -v.
struct EveryFormat : Symbols, ::testing::WithParamInterface<std::tuple<CoffVersion, bool, bool>> {
    void SetUp() override
    {
        const auto [version, swapped, lazy] = GetParam();
        // Has to be set before the load, which decides there whether the tables inside functions
        // are read at once.
        dbg_options().lazy_symbols = lazy;
        // Only main.c exists on disk, so the load finds one source and marks helper.c as missing.
        folder.write("main.c", "");
        ASSERT_TRUE(load(sample_program({version, swapped}))) << shell.output;
    }
};

INSTANTIATE_TEST_SUITE_P(
    Symbols, EveryFormat,
    ::testing::Values(std::tuple(CoffVersion::Coff0, false, false), std::tuple(CoffVersion::Coff0, true, true),
                      std::tuple(CoffVersion::Coff1, false, true), std::tuple(CoffVersion::Coff2, false, false),
                      std::tuple(CoffVersion::Coff2, false, true), std::tuple(CoffVersion::Coff2, true, false)));

TEST_P(EveryFormat, LoadsCodeAndTables)
{
    EXPECT_THAT(shell.output, EndsWith("\r 15 Symbols loaded\rDone"));
    EXPECT_EQ(machine.peek(kHelper + 15), kNopWord);
    EXPECT_EQ(tgt_read_register(kRowPc), kTextStart);
    EXPECT_FALSE(sym_find_source_file("main.c")->not_found);
    EXPECT_TRUE(sym_find_source_file("helper.c")->not_found);

    FunctionSym& helper = *sym_find_function("a_helper_with_a_long_name");
    // Must come before any lookup of a local name, because that would read the blocks even with
    // lazy loading.
    EXPECT_EQ(helper.blocks.has_value(), !dbg_options().lazy_symbols);
    // The first line entry lies two words into the function, so this differs from the function's
    // start.
    EXPECT_EQ(helper.first_line_address, kHelper + 2);
    EXPECT_EQ(helper.last_line_address, kHelper + 10);
    // The function holds 16 words: offset 15 is its last, and 16 already belongs to nobody.
    EXPECT_EQ(sym_function_at(kHelper + 15), &helper);
    EXPECT_EQ(sym_function_at(kHelper + 16), nullptr);
    EXPECT_THAT(sym_find_variable("table").variable->dimensions, ElementsAre(10));

    // The variable names the second, merged definition of the tag.
    TagSym* point = sym_tag_of(*sym_find_variable("origin").variable);
    ASSERT_EQ(point, sym_find_tag("point").tag);
    // One tag remains, and it remembers the symbol index of the other definition, so variables
    // that refer to either index reach it.
    EXPECT_EQ(point->merged_indexes.size(), 1U);
    EXPECT_EQ(sym_find_member(*point, "y")->value, 32U);
    EXPECT_EQ(sym_find_member(*point, "z"), nullptr);
}

TEST_P(EveryFormat, NamesResolveFromTheInnermostScopeOutwards)
{
    const SourceFile* main_c = sym_find_source_file("main.c");
    const SourceFile* helper_c = sym_find_source_file("helper.c");

    go_to(kMain + 12);
    EXPECT_EQ(value_of("n"), 2U);
    EXPECT_EQ(value_of("n", main_c), 2U);
    // Naming another file skips the locals of the current function and finds that file's own
    // static.
    EXPECT_EQ(value_of("n", helper_c), 0x2011U);
    // The inner enumeration also has RED, with 20, yet the value at file level is found even with
    // the program counter inside the block.
    EXPECT_EQ(sym_find_enum_value("RED"), 10U);
    EXPECT_EQ(sym_find_enum_value("inner_LAST"), 21U);
    EXPECT_EQ(sym_find_tag("inner").function, scope_function());

    // Offset 20 is the end of the block, so its names are gone and the outer _n counts again.
    go_to(kMain + 20);
    EXPECT_EQ(value_of("n"), 1U);
    EXPECT_EQ(sym_find_enum_value("inner_LAST"), std::nullopt);
    FunctionSym& helper = *sym_function_at(kHelper);
    // The program counter is in main here. The static local of helper has a fixed address and can
    // be found from outside; count lives in a register and a frame and cannot.
    EXPECT_EQ(name_of(sym_find_local(helper, "calls")), "calls");
    EXPECT_EQ(name_of(sym_find_local(helper, "count")), "none");

    go_to(kHelper + 4);
    EXPECT_EQ(value_of("n"), 0x2011U);
    EXPECT_EQ(value_of("n", main_c), 0x2010U);
    const VariableSym& count = *sym_find_variable("count").variable;
    EXPECT_EQ(count.storage_class, RegisterParameter);
    EXPECT_EQ(count.stack_copy, sym_local_at_offset(-2, kHelper + 4));
    EXPECT_EQ(name_of(count.stack_copy), "count");

    // No function holds this address, so there is no current file either: the statics named n are
    // out of reach, while the external table is still found.
    go_to(WordAddress(0x500));
    EXPECT_EQ(value_of("n"), std::nullopt);
    EXPECT_EQ(sym_find_variable("table").variable->size_bits, 320U);
}

TEST_P(EveryFormat, MapsBetweenLinesAndAddresses)
{
    const std::pair<std::uint32_t, std::string_view> addresses[] = {
        {0, "10+2 1000-1004"},  {4, "12+1 1004-1008"},  {19, "15+1 100c-1014"},
        {20, "14+1 1014-1018"}, {31, "20+1 1018-1020"}, {32, "20+1 1020-1021"},
    };
    for (const auto& [offset, expected] : addresses)
        EXPECT_EQ(text_of(scope_line_at(*sym_function_at(kMain), kMain + offset)), expected);

    const std::tuple<int, int, std::string_view> lines[] = {
        {9, 1, "none"},  {11, 1, "10+1 1000-1004"}, {11, 2, "none"},           {13, 1, "12+2 1004-1008"},
        {13, 2, "none"}, {14, 1, "14+1 1008-100c"}, {14, 2, "14+1 1014-1018"}, {18, 1, "15+5 100c-1014"},
        {21, 1, "none"},
    };
    for (const auto& [line, occurrence, expected] : lines)
        EXPECT_EQ(text_of(scope_line_address(*sym_find_source_file("main.c"), line, occurrence)), expected) << line;
}

TEST_F(Symbols, NamesAddresses)
{
    ASSERT_TRUE(load(sample_program()));
    // The first in list order whose range holds the address, its end included.
    const std::pair<std::uint32_t, std::string_view> data[] = {
        {0x1FFF, "none"},  {0x2001, "origin"}, {0x2002, "origin"}, {0x2003, "none"},  {0x2010, "n"},
        {0x2029, "table"}, {0x202A, "table"},  {0x2030, "first"},  {0x2031, "first"}, {0x2032, "second"},
    };
    for (const auto& [address, expected] : data)
        EXPECT_EQ(name_of(sym_data_at(WordAddress(address))), expected) << address;
    // A label inside a function is found only when that function is passed; null searches the
    // labels outside functions.
    EXPECT_EQ(name_of(sym_label_at(sym_function_at(kMain), kMain + 12)), "again");
    EXPECT_EQ(name_of(sym_label_at(nullptr, kMain + 12)), "none");
    EXPECT_EQ(name_of(sym_label_at(nullptr, WordAddress(0x202A))), "table_end");
}

TEST_F(Symbols, NamesakesFormARingButAssemblyFilesDoNot)
{
    ObjectBuilder builder;
    // Each function takes 16 words by default, so the two named f fill offsets 0 to 31, the two
    // assembly files 32 to 63, and _g 64 to 79. The routine added next starts at 80.
    for (const char* name : {"___f__Fi", "___f__Fd", "$ASM$", "$ASM$", "_g"}) {
        builder.begin_function({name});
        builder.end_function();
    }
    builder.begin_function({.name = "_routine", .type = 0xA0});
    builder.end_function();
    builder.variable("_bare", External, 0x3000, CTypeWord(std::uint16_t{0x24}));
    // Takes away the auxiliary entry that would hold size and dimensions; the variable must load
    // without it.
    builder.output.symbols.back().aux.reset();
    ASSERT_TRUE(load(builder.bytes()));

    FunctionSym& f = *sym_find_function("f");
    // Two overloads make a ring of two, so following namesake twice leads back to the start.
    EXPECT_EQ(f.namesake->namesake, &f);
    // Null is a possible answer here, so callers must be ready for no function at all.
    EXPECT_EQ(sym_disambiguate(f), nullptr);
    shell.choice = 1;
    EXPECT_EQ(sym_disambiguate(f)->raw_name, "___f__Fd");
    EXPECT_FALSE(sym_find_function("g")->has_namesakes());
    EXPECT_FALSE(sym_find_function("$ASM$")->has_namesakes());

    // The default search passes over assembly files, WithAssembly adds them, and only All reaches
    // the routine at offset 80, which keeps its leading underscore.
    EXPECT_EQ(sym_function_at(kMain + 32), nullptr);
    EXPECT_NE(sym_function_at(kMain + 32, FunctionKinds::WithAssembly), nullptr);
    EXPECT_EQ(sym_function_at(kMain + 80, FunctionKinds::WithAssembly), nullptr);
    EXPECT_EQ(sym_function_at(kMain + 80, FunctionKinds::All)->name, "_routine");
    EXPECT_EQ(value_of("bare"), 0x3000U);
}

TEST_F(Symbols, ADamagedTableIsRefused)
{
    using Damage = void (*)(ObjectBuilder&, std::uint32_t function);
    // Each entry damages one thing in a table that is otherwise sound. The lambdas capture
    // nothing, which is what lets them convert to the plain function pointer type Damage.
    const std::pair<const char*, Damage> cases[] = {
        {"function leads to itself", [](auto& builder, auto function) { builder.aux(function).next = function; }},
        {"function leads to 0", [](auto& builder, auto function) { builder.aux(function).next = 0; }},
        {"function leads outside", [](auto& builder, auto function) { builder.aux(function).next = 0x7FFFFFFF; }},
        {"lines outside the file", [](auto& builder, auto function) { builder.aux(function + 2).line_count = 60000; }},
        {"structure without end", [](auto& builder, auto) { builder.begin_tag("_open"); }},
        {"merged tag leads back",
         [](auto& builder, auto) {
             add_point_tag(builder);
             // The second definition has the same name and gets merged, but its link points back
             // to symbol 2, so a loader that followed it blindly would go round for ever.
             builder.aux(add_point_tag(builder)).next = 2;
         }},
        {"blocks without end",
         [](auto& builder, auto) {
             builder.begin_function({"_deep"});
             // So many open blocks would exhaust the stack of a reader that calls itself for each
             // level.
             for (int depth = 0; depth < 100000; ++depth)
                 builder.mark(".bb", kTextStart);
             builder.end_function();
         }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        ObjectBuilder builder;
        builder.file("main.c");
        const std::uint32_t function = builder.begin_function({.name = "_main", .lines = {{2, 2}}});
        builder.end_function();
        // The undamaged table must load first. That shows the refusal below comes from the damage
        // alone, and leaves a program behind that the failed load has to clear away.
        ASSERT_TRUE(load(builder.bytes()));

        damage(builder, function);
        shell.errors.clear();
        EXPECT_FALSE(load(builder.bytes()));
        EXPECT_EQ(shell.errors, "\rInvalid object file");
        // A refused table leaves neither half of the new program nor the old one, so no lookup can
        // land in stale symbols.
        EXPECT_TRUE(sym_modules().empty());
        EXPECT_EQ(scope_function(), nullptr);
    }
}

TEST_F(Symbols, DamageFoundOnFirstUseIsReportedOnce)
{
    ObjectBuilder builder;
    builder.begin_function({"_main"});
    builder.mark(".bb", kTextStart);
    builder.end_function();
    // With lazy loading the missing end of the block goes unnoticed until a lookup needs the
    // locals, so the load itself succeeds.
    dbg_options().lazy_symbols = true;
    ASSERT_TRUE(load(builder.bytes()));
    EXPECT_EQ(value_of("a"), std::nullopt);
    // The second lookup fails too but adds no message; the error text still holds a single line.
    EXPECT_EQ(value_of("b"), std::nullopt);
    EXPECT_EQ(shell.errors, "\rInvalid object file");
}

TEST_F(Symbols, NoSingleSpoiledByteHangsOrCrashesTheLookups)
{
    const Bytes sound = sample_program();
    int loaded = 0;
    for (std::size_t place = 0; place < sound.size(); ++place) {
        Bytes spoiled = sound;
        // Odd places get all bits flipped and even ones a single bit, which mixes gross damage
        // with small changes that are more likely to pass as valid.
        spoiled[place] = static_cast<std::uint8_t>(spoiled[place] ^ (place % 2 ? 0xFF : 0x04));
        dbg_options().lazy_symbols = place % 3 == 0;
        // A refusal is a fine outcome; only tables that still load go on to the lookups.
        if (!load(spoiled, {.load_code = false}))
            continue;
        ++loaded;
        for (FunctionSym& function : sym_modules().front().functions) {
            scope_line_at(function, function.start + 5);
            // After a lazy load this reads the function's tables for the first time, so damage
            // inside them is met here and not in the load.
            sym_find_local(function, "n");
        }
        sym_find_enum_value("none");
    }
    // Guards the loop itself: if no spoiled copy loaded, the lookups were never tried, and if all
    // did, no damage was ever noticed.
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, std::ssize(sound));
}

TEST_F(Symbols, TriesTheDefaultExtensionThenTheBareName)
{
    const std::string name = folder.write("bare", sample_program());
    // The name has no extension, so name.out is tried first and the bare name is used once that is
    // not there.
    ASSERT_TRUE(sym_load_program({.name = name}));
    EXPECT_THAT(shell.output, HasSubstr("\rLoading " + name + "[.out]\r"));
    EXPECT_NE(sym_find_module("bare"), nullptr);

    ASSERT_TRUE(sym_load_program({.name = name, .reload_same = true}));
    EXPECT_THAT(shell.output, EndsWith("\rNo " + name + ".out, checking for " + name + "\rDone"));

    EXPECT_FALSE(sym_load_program({.name = "missing.out"}));
    EXPECT_FALSE(sym_load_program({.name = "missing.out", .reload_same = true}));
    EXPECT_EQ(shell.errors, "\rFile not found: \"missing.out\"\rFile not found: \"missing.out\"");
    // A file that cannot be opened costs nothing: the program loaded before keeps its symbols,
    // unlike after a damaged one.
    EXPECT_NE(sym_find_function("main"), nullptr);
}

TEST_F(Symbols, EachKindOfLoadReplacesOnlyWhatItShould)
{
    const Bytes program = sample_program();
    ASSERT_TRUE(load(program));
    const std::uint32_t generation = sym_generation();
    ASSERT_TRUE(bp_set(kMain + 4, BP_TYPE_USER));
    // Overwrites a word of code as a marker: it vanishes if the load writes the code again and
    // stays if it does not.
    machine.poke(kMain, 0x1234);
    go_to(kMain + 8);

    // Reloading the same program rewrites the code and puts the program counter at the start, but
    // keeps the symbols and sets the breakpoint in memory again.
    ASSERT_TRUE(load(program, {.load_symbols = false, .reload_same = true}));
    EXPECT_EQ(machine.peek(kMain), kNopWord);
    EXPECT_EQ(tgt_read_register(kRowPc), kTextStart);
    EXPECT_EQ(sym_generation(), generation);
    EXPECT_EQ(machine.peek(kMain + 4), kSwiWord);

    machine.poke(kMain, 0x1234);
    go_to(kMain + 8);
    int forgotten = 0;
    shell.forget_file = [&](SourceFile&) { ++forgotten; };
    ASSERT_TRUE(load(program, {.load_code = false}));
    // The callback refers to a local variable, so it must be removed before that variable goes out
    // of scope.
    shell.forget_file = nullptr;
    EXPECT_EQ(machine.peek(kMain), 0x1234U);
    EXPECT_EQ(scope_current().line, 14);
    EXPECT_EQ(machine.peek(kMain + 4), kNopWord);
    EXPECT_NE(sym_generation(), generation);
    EXPECT_THAT((std::array{forgotten, shell.watch_closings, shell.load_closings}), ElementsAre(2, 1, 1));

    // Without reload_same the code may be another program's, so the old symbols are dropped
    // although no new ones are read.
    ASSERT_TRUE(load(program, {.load_symbols = false}));
    EXPECT_EQ(sym_find_function("main"), nullptr);
}

TEST_F(Symbols, AFailedReloadLeavesNothingThatRefersToTheProgram)
{
    ASSERT_TRUE(load(sample_program()));
    ASSERT_TRUE(bp_set(kMain, BP_TYPE_USER));
    // The map has no ranges yet, so once it is on, writing the code falls outside it and the
    // reload fails partway.
    map_enable(true);
    EXPECT_FALSE(load(sample_program(), {.load_symbols = false, .reload_same = true}));
    EXPECT_EQ(shell.errors, "\rCheck memory map");
    EXPECT_THAT(reported, ElementsAre(TargetErrorCode::OutsideMap));
    // Even a reload that was to keep the symbols drops them on failure, since memory may no longer
    // match them.
    EXPECT_TRUE(sym_modules().empty());
    EXPECT_TRUE(bp_table().empty());
    EXPECT_EQ(shell.watch_closings, 1);
    EXPECT_EQ(sym_program_entry(), std::nullopt);
}

TEST_F(Symbols, ReleasesTablesThatNobodyHoldsAndReadsThemAgain)
{
    ASSERT_TRUE(load(sample_program()));
    FunctionSym& main = *scope_function();
    FunctionSym& helper = *sym_function_at(kHelper);

    // Holding a copy of the pin keeps the blocks of helper in memory. The first release can
    // therefore drop only its lines, and the blocks go once the pin is given up.
    FunctionPin pin = helper.pin;
    EXPECT_TRUE(sym_release_cache());
    EXPECT_FALSE(helper.lines);
    EXPECT_FALSE(sym_release_cache());
    pin.reset();
    EXPECT_TRUE(sym_release_cache());
    EXPECT_FALSE(helper.blocks);
    EXPECT_FALSE(sym_release_cache());
    // The program counter is in main, and the tables of the current function survive every release
    // above.
    EXPECT_TRUE(main.lines && main.blocks);

    // Looking up a local reads the blocks again and holds them, which is why the release that
    // follows finds nothing to free.
    EXPECT_EQ(name_of(sym_find_local(helper, "calls")), "calls");
    EXPECT_FALSE(sym_release_cache()) << "the caller may still hold the local";
    EXPECT_EQ(scope_line_at(helper, kHelper + 10).line, 4);
}

TEST_F(Symbols, TheDisplayModeFollowsTheCodeOnlyWhileTheUserWantsC)
{
    folder.write("main.c", "");
    ASSERT_TRUE(load(sample_program()));
    // Each case gives the mode the user chose, the mode shown, the address, and the change
    // requested, with 0 for none. Code with source asks for C, a function without its source for
    // mixed, and an address outside any function for assembly. Mixed is left alone there, and so
    // is a user who chose assembly.
    const std::tuple<DisplayMode, DisplayMode, WordAddress, DisplayMode> cases[] = {
        {DISPLAY_C, DISPLAY_ASM, kMain, DISPLAY_C},     {DISPLAY_C, DISPLAY_C, kMain, 0},
        {DISPLAY_C, DISPLAY_C, kHelper, DISPLAY_MIXED}, {DISPLAY_C, DISPLAY_C, WordAddress(5), DISPLAY_ASM},
        {DISPLAY_C, DISPLAY_MIXED, WordAddress(5), 0},  {DISPLAY_ASM, DISPLAY_ASM, kMain, 0},
    };
    for (const auto& [chosen, shown, pc, requested] : cases) {
        // Assigning the whole state also clears requests pending from the case before. It has to
        // come before the move, since the move is what raises the new request.
        dbg_shell() = {.mode = shown, .user_mode = chosen};
        go_to(pc);
        EXPECT_EQ(dbg_shell().pending & kDisplayModes, requested) << pc.value;
    }

    EXPECT_FALSE(src_search_missing_files());
    // The name on disk differs in case from the one in the symbol table and must still match.
    folder.write("HELPER.C", "");
    EXPECT_TRUE(src_search_missing_files());
    EXPECT_TRUE(sym_function_at(kHelper)->has_source());
}

TEST_F(Symbols, BuiltInConstants)
{
    EXPECT_EQ(sym_builtin_constant("$$q30$$"), 1);
    EXPECT_EQ(sym_builtin_constant("$$EMU$$"), 1);
    // A known constant that is off gives 0, whereas an unknown name gives nullopt, so the two can
    // be told apart.
    EXPECT_EQ(sym_builtin_constant("$$SIM$$"), 0);
    EXPECT_EQ(sym_builtin_constant("$$NONE$$"), std::nullopt);
    EXPECT_EQ(sym_builtin_constant("$$PROFILER$$"), 0);
    // The constant is worked out at each call, so it follows the mode at once; the lower-case
    // spelling finds it as well.
    dbg_shell().profiler_mode = true;
    EXPECT_EQ(sym_builtin_constant("$$profiler$$"), 1);
}

} // namespace
} // namespace kaldran::debugger
