#include "emuload/emuload.h"

#include "debugger/program/coff/coff_reader.h"
#include "debugger/target/emulation/emulation.h"
#include "emuload/options.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

#include <new>

namespace kaldran::emuload {
namespace {

using namespace debugger;

constexpr int kSuccess = 0;
constexpr int kFailure = -1;

int fail(std::string_view reason)
{
    print("\n>> %s\n", reason);
    return kFailure;
}

std::string ask_file_name()
{
    put_text("   COFF file [.out]: ");
    return read_input_line().value_or("");
}

bool emuload_init_target(EmuState& emu, Bus& bus, Port io_base)
{
    return emu_init(emu, bus, {.io_base = io_base}) && emu_request(emu, EMU_RESET);
}

std::optional<Bytes> emuload_open(std::string_view name)
{
    if (auto contents = read_file(name))
        return contents;
    const auto folder = environment_value("D_DIR");
    return folder ? read_file(join_path(*folder, name)) : std::nullopt;
}

void dump_block(WordAddress address, std::span<const std::uint32_t> words)
{
    Bytes bytes;
    for (const std::uint32_t word : words)
        append_le32(bytes, word);
    std::string line = pc_format("\n[%08lx]:%d:", address, bytes.size());
    for (const std::uint8_t byte : bytes)
        line += pc_format("%02x ", byte);
    put_text(line + "\n");
}

bool emuload_write_block(EmuState& emu, WordAddress address, std::span<const std::uint32_t> words)
{
    std::vector block(words.begin(), words.end());
    return emu_request(emu, EMU_WRITE_BLOCK,
                       {.address = address, .length = bits_of_words(block.size()), .buffer = block});
}

bool emuload_fill(EmuState& emu, WordAddress address, std::uint32_t words, std::uint32_t value)
{
    return emu_request(emu, EMU_FILL_MEM, {.address = address, .length = bits_of_words(words), .buffer = {&value, 1}});
}

CoffHooks reader_hooks(EmuState& emu, const Options& options)
{
    CoffHooks hooks{.dialect = kCoffEmuloadDialect, .clear_bss = options.clear_bss};
    hooks.write = [&](const CoffSectionHeader&, WordAddress address, std::span<const std::uint32_t> words) {
        if (options.verbose)
            dump_block(address, words);
        return emuload_write_block(emu, address, words);
    };
    hooks.clear = [&](const CoffSectionHeader& section) {
        return emuload_fill(emu, section.load_address, section.size, 0);
    };
    if (options.verbose)
        hooks.message = put_text;
    return hooks;
}

std::optional<CoffObject> emuload_load_file(EmuState& emu, const Options& options)
{
    auto contents = emuload_open(with_default_extension(options.file_name, ".out"));
    if (!contents)
        return std::nullopt;
    CoffObject object{.file = std::move(*contents)};
    if (coff_read_object(object, reader_hooks(emu, options)) != CoffError::None)
        return std::nullopt;
    return object;
}

bool set_pc(EmuState& emu, WordAddress pc)
{
    return emu_request(emu, EMU_WRITE_REGS,
                       {.first_register = kScanPc, .last_register = kScanPc, .buffer = {&pc.value, 1}});
}

bool emuload_run(EmuState& emu, const CoffObject& object, const Options& options)
{
    const WordAddress entry = object.opt_header ? object.opt_header->entry_point : WordAddress();
    return set_pc(emu, entry) && (options.no_run || emu_request(emu, EMU_RUN_FREE));
}

// The controller is left open, and the processor as it is, when the program ends.
int load_and_run(Bus& bus, const Options& options)
{
    EmuState emu{.knows_qdsp32 = false};
    if (!emuload_init_target(emu, bus, options.io_base))
        return fail("can't intialize the target system");
    const auto object = emuload_load_file(emu, options);
    if (!object)
        return fail("error loading file");
    return emuload_run(emu, *object, options) ? kSuccess : fail("can't run the target system");
}

} // namespace

int emuload_main(Bus& bus, const Arguments& arguments)
{
    Options options = parse_options(arguments);
    if (options.usage != Usage::NotNeeded) {
        print_usage();
        return options.usage == Usage::Asked ? kSuccess : kFailure;
    }
    if (!options.quiet)
        put_text("COFF Loader   v4.60\n");
    if (options.file_name.empty())
        options.file_name = ask_file_name();

    try {
        return load_and_run(bus, options);
    } catch (const std::bad_alloc&) {
        return kFailure;
    }
}

} // namespace kaldran::emuload
