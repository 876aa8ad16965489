// Drives a load: finds the object file, has the COFF reader write it into the DSP and read its symbols, and sets the
// debugger up for the new program.
#include "debugger/program/symbols/modules.h"
#include "debugger/program/symbols/scope.h"
#include "debugger/program/symbols/symbol_reader.h"
#include "debugger/shell/language/lexer/paths.h"
#include "debugger/shell/settings/hooks.h"
#include "debugger/shell/settings/options.h"
#include "debugger/shell_calls/shell_calls.h"
#include "debugger/target/control/breakpoints.h"
#include "debugger/target/control/cio.h"
#include "debugger/target/control/host_target.h"
#include "debugger/target/control/memory.h"
#include "debugger/target/control/registers.h"
#include "debugger/target/interface/paged_address.h"
#include "platform/files.h"

namespace kaldran::debugger {
namespace {

constexpr std::string_view kObjectExtension = ".out";

std::optional<WordAddress> program_entry;

std::string path_with_extension(std::string_view name)
{
    return path_absolute(path_default_ext(name, kObjectExtension));
}

bool report_missing_file(std::string_view name)
{
    cmd_printf(ERROR_MSG, "\rFile not found: \"%s\"", name);
    return false;
}

CoffHooks code_hooks()
{
    return {
        .write =
            [](const CoffSectionHeader& section, WordAddress address, std::span<const std::uint32_t> words) {
                return tgt_write_section(address, words, (section.flags & kCoffSectionText) != 0);
            },
        .clear = [](const CoffSectionHeader& section) { return tgt_fill_words(section.load_address, section.size, 0); },
        .clear_bss = dbg_options().load_bss,
    };
}

// Windows and breakpoints refer to the program's symbols, so they go before it does.
void release_program_users()
{
    win_close_on_load();
    view_watch_close_all();
    bp_clear_all();
}

void unload_all()
{
    if (sym_module_by_id(kMainModuleId))
        release_program_users();
    while (!sym_modules().empty())
        sym_free_module(sym_modules().front());
}

void start_at(WordAddress entry)
{
    constexpr unsigned kPageShift = 16;
    Target& target = tgt_target();
    // A failure shows up as a target error; the program is loaded all the same.
    if (!tgt_write_register(kRowPc, entry.value & kAddressMask) || !addr_paging_on(target, kProgramSpace))
        return;
    const bool paged = addr_is_paged(target, entry, kProgramSpace);
    if (!addr_write_page(target, static_cast<std::uint16_t>(paged ? entry.value >> kPageShift : 0), kProgramSpace))
        dbg_report_target_errors(ErrorReport::UpToFatal);
}

bool finish_load(const LoadRequest& request, const CoffObject& object)
{
    cmd_print(FIELD_TEXT, "\rDone");
    if (dbg_shell().debug_level != 0)
        dbg_hook_loaded();
    if (request.module_id < 0 && object.opt_header) {
        program_entry = object.opt_header->entry_point;
        if (request.load_code || request.reload_same)
            start_at(*program_entry);
    }
    scope_walk_call_stack();
    dbg_raise_updates(WIN_F_CODE | WIN_F_STACK | WIN_F_BREAKPOINTS);
    if (!request.reload_same)
        cio_init();
    return true;
}

bool abandon_load(ObjectModule& module, CoffError error)
{
    sym_free_module(module);
    dbg_report_target_errors(ErrorReport::UpToFatal);
    cmd_print(ERROR_MSG, coff_error_text(error));
    return false;
}

ObjectModule* find_loaded(std::string_view name)
{
    ObjectModule* module = sym_find_module(path_with_extension(name));
    if (module || path_has_ext(name))
        return module;
    cmd_printf(FIELD_TEXT, "\rNo %s, checking for %s", path_default_ext(name, kObjectExtension), name);
    return sym_find_module(path_absolute(name));
}

// The code comes from the file as it is now. The module keeps the bytes that its symbols were read from.
bool reload_code(const LoadRequest& request)
{
    ObjectModule* module = find_loaded(request.name);
    std::optional<Bytes> bytes = module ? read_file(module->path) : std::nullopt;
    if (!module || !bytes)
        return report_missing_file(request.name);

    CoffObject object{.file = std::move(*bytes)};
    if (const CoffError error = coff_read_object(object, code_hooks()); error != CoffError::None) {
        release_program_users();
        return abandon_load(*module, error);
    }
    return finish_load(request, object);
}

bool load_module(const LoadRequest& request)
{
    std::string path = path_with_extension(request.name);
    std::optional<Bytes> bytes = read_file(path);
    if (!bytes && !path_has_ext(request.name)) {
        path = path_absolute(request.name);
        bytes = read_file(path);
    }
    if (!bytes)
        return report_missing_file(request.name);

    if (request.module_id < 0)
        unload_all();
    ObjectModule& module = sym_modules().emplace_front();
    module.path = std::move(path);
    module.id = request.module_id;
    module.object.file = std::move(*bytes);

    CoffHooks hooks = request.load_code ? code_hooks() : CoffHooks{};
    if (request.load_symbols)
        hooks.read_symbols = [&module] { return sym_read_all(module); };
    if (const CoffError error = coff_read_object(module.object, hooks); error != CoffError::None)
        return abandon_load(module, error);
    return finish_load(request, module.object);
}

} // namespace

bool sym_load_program(const LoadRequest& request)
{
    if (request.module_id < 0)
        program_entry.reset();
    cmd_printf(FIELD_TEXT, path_has_ext(request.name) ? "\rLoading %s" : "\rLoading %s[.out]", request.name);
    return request.reload_same ? reload_code(request) : load_module(request);
}

std::optional<WordAddress> sym_program_entry()
{
    return program_entry;
}

} // namespace kaldran::debugger
