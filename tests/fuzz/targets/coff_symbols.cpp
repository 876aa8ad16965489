// COFF files through the debugger's load, and then through everything that walks the tables which it has built.
#include "debugger/program/expr/declarations.h"
#include "debugger/program/symbols/lookup.h"
#include "debugger/program/symbols/modules.h"
#include "debugger/program/symbols/scope.h"
#include "debugger/shell/settings/options.h"
#include "tests/fuzz/harness/debugger_session.h"
#include "tests/support/scratch_folder.h"

#include <algorithm>
#include <random>

// This is libFuzzer's built-in mutation, which the custom mutator at the end of the file falls
// back on. It changes the data in place and returns the new size, which is at most `room`.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t room);

namespace kaldran::test {
namespace {

using namespace debugger;

// Commands are slow beside the walk, so they go to one record in so many, chosen by the input.
constexpr unsigned kRecordsPerCommand = 6;

// Reads a loaded module's records through the symbol calls and gathers debugger commands on the
// way, which the caller enters afterwards. `visit_all` picks the `visit` for the record's type,
// and the one for functions comes back to `visit_all` for the locals and tags of each block.
class Walk {
public:
    // The starting count comes from the input, so different inputs give commands to different
    // records of the same module.
    explicit Walk(unsigned first) : count_(first) {}

    // The commands that show the module's records. They come after the walk, which a command could disturb.
    Texts through(ObjectModule& module)
    {
        visit_all(module.globals);
        visit_all(module.tags);
        for (SourceFile& file : module.files)
            visit_all(file.statics);
        visit_all(module.functions);
        return commands_;
    }

private:
    void visit_all(auto& records)
    {
        for (auto& record : records)
            visit(record);
    }

    void show(const std::string& name, std::initializer_list<std::string> commands)
    {
        // One count runs through the whole walk. If it starts at 4, the first call makes it 5 and
        // adds nothing, the second makes it 6 and adds its commands, and the next to do so is the
        // eighth.
        if (++count_ % kRecordsPerCommand != 0)
            return;
        for (const std::string& command : commands)
            commands_.push_back(command + name);
    }

    void visit(const VariableSym& variable)
    {
        ctype_print_declaration(variable);
        sym_tag_of(variable);
        sym_data_at(WordAddress(variable.value));
        show(variable.name, {"whatis ", "? ", "? *", "disp "});
    }

    void visit(TagSym& tag)
    {
        // The name is put after the command's text, so the closing half of the cast travels in the
        // name: for a tag `T` and a member `m` the result is `? ((struct T *)0)->m`.
        for (const VariableSym& member : sym_members(tag)) {
            ctype_print_declaration(member);
            show(tag.name + " *)0)->" + member.name, {"? ((struct "});
        }
        show(tag.name, {"whatis "});
    }

    void visit(FunctionSym& function)
    {
        // The loop runs over a copy of the line entries, so it does not depend on what the scope
        // calls inside it do to the function's own list.
        for (const LineEntry& entry : std::vector(sym_lines(function))) {
            const LineSpan span = scope_line_at(function, function.start + entry.line);
            if (function.file)
                scope_line_address(*function.file, span.line);
        }
        show(function.name, {"func ", "ba ", "eval pc = 4 + (int)"});
        for (BlockScope& block : sym_blocks(function)) {
            // Locals are shown twice, by their bare names here and then as `function.local`, which
            // names them from outside their scope.
            visit_all(block.locals);
            for (const VariableSym& local : block.locals)
                show(function.name + "." + local.name, {"? "});
            visit_all(block.tags);
        }
    }

    unsigned count_;
    Texts commands_;
};

// Adding or removing bytes spoils every offset in the file, so most changes are made to one symbol, in its place.
bool mutate_symbol(std::span<std::uint8_t> file, std::minstd_rand& random)
{
    // The headers are parsed from a copy of the bytes, while the changes below go to `file`
    // itself. Headers that cannot be read give false, and the caller then makes a plain change.
    CoffObject object{.file = {file.begin(), file.end()}};
    if (coff_read_headers(object, {}) != CoffError::None)
        return false;
    // An offset past the end is cut to the file's size, since `subspan` must not start beyond it.
    // The table is then empty and the count below is 0.
    const std::span table = file.subspan(std::min<std::size_t>(object.header.symbol_offset.value, file.size()));
    // The header's count is not enough, as the file may hold fewer symbols than it claims. Only
    // whole records that are present can be chosen.
    const std::size_t count = std::min<std::size_t>(object.header.symbol_count, table.size() / kCoffSymbolSize);
    if (count == 0)
        return false;

    const std::span record = table.subspan(random() % count * kCoffSymbolSize, kCoffSymbolSize);
    const std::span other = table.subspan(random() % count * kCoffSymbolSize, kCoffSymbolSize);
    // The offset is even and leaves two bytes in the record, so a halfword can be read and written
    // there.
    const std::size_t field = random() % (kCoffSymbolSize / 2) * 2;
    // Zero, all ones, the largest signed halfword, an index that lies within the table, noise, and
    // the same field of another symbol.
    const std::array<std::size_t, 6> values = {0, 0xFFFF, 0x7FFF, random() % count, random(), load_le16(other, field)};
    // Of seven choices, 0 to 5 store one halfword and 6 copies the whole of the other record.
    if (const std::size_t choice = random() % (values.size() + 1); choice < values.size())
        store_le16(record, field, static_cast<std::uint16_t>(values[choice]));
    else
        std::ranges::copy(other, record.begin());
    return true;
}

} // namespace

FuzzSetup fuzz_setup()
{
    FuzzSetup setup{.dictionary = {".bb", ".eb", ".bf", ".ef", ".eos", ".file", ".text", ".cinit", ".bss", ".0fake",
                                   "__f__3FooFi", "$ASM$"},
                    .files = debugger_files(),
                    // The program's frames stay on the stack, for the next symbols to make sense of.
                    .start =
                        [] {
                            start_debugger({"-ox", "demo"}, {"go filter_step"});
                        },
                    .runs_per_worker = 32};
    // The seeds are read out of `setup.files`, so the setup has to be initialized first.
    setup.seeds = {setup.files["demo.out"], setup.files["variables.out"]};
    for (const std::string layout : {"coff1", "coff2", "swapped"})
        setup.seeds.push_back(contents_of(build_path("tests/support/dsp/demo_" + layout + ".out")));
    return setup;
}

void fuzz_one(ByteView input)
{
    constexpr unsigned kInputsPerChoice = 4;
    // The choices come from a hash of the input, so a repeated input takes the same path and no
    // byte of the file is spent on them.
    const auto choice = static_cast<unsigned>(std::hash<std::string_view>()(text_of(input)));
    write_file("input.out", input);
    use_debugger(impatient_user(), [=] {
        // The remainder picks the way to load and the quotient starts the walk's count. With 9,
        // the remainder 1 means `load` and the walk starts at 2. A remainder of 0 loads lazily
        // with `sload`, and 2 or 3 use `sload` alone.
        dbg_options().lazy_symbols = choice % kInputsPerChoice == 0;
        enter_command(choice % kInputsPerChoice == 1 ? "load input" : "sload input");
        // A file that was not loaded may leave no module, and `front` needs one.
        if (sym_modules().empty())
            return;
        // `through` returns its list by value, so the list outlives the temporary `Walk`.
        for (const std::string& command : Walk(choice / kInputsPerChoice).through(sym_modules().front()))
            enter_command(command);
        // The commands that follow have to work without what the walk left in the cache.
        sym_release_cache();
        for (const char* command : {"mix", "bl", "flist", "cstep", "return"})
            enter_command(command);
    });
}

} // namespace kaldran::test

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t room, unsigned seed)
{
    constexpr unsigned kChangesPerPlainOne = 4;
    std::minstd_rand random(seed);
    // About one change in four skips `mutate_symbol`. When that function does run and succeeds,
    // the size stays as it was, because it writes only in place.
    if (random() % kChangesPerPlainOne != 0 && kaldran::test::mutate_symbol({data, size}, random))
        return size;
    return LLVMFuzzerMutate(data, size, room);
}
