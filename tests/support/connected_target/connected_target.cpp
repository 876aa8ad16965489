/*
 * Connects the debugger's global state to a bus in memory for the life of one object, and undoes
 * that in the destructor. Programs are loaded through a file in the scratch folder, which is also
 * a source directory. Because the state is global, two such objects must not live at once.
 */
#include "tests/support/connected_target/connected_target.h"

#include "debugger/program/symbols/source_cache.h"
#include "debugger/shell/language/lexer/paths.h"
#include "debugger/shell/settings/options.h"
#include "debugger/target/control/breakpoints.h"
#include "debugger/target/control/cio.h"
#include "debugger/target/control/host_target.h"
#include "debugger/target/control/memory_map.h"

#include <stdexcept>

namespace kaldran::test {

using namespace debugger;

ConnectedTarget::ConnectedTarget()
{
    reset_shell_double();
    // Empties the target's error list and returns how many it held, notices included. Only errors
    // that are neither notices nor discarded are recorded.
    shell.report_target_errors = [this](ErrorReport mode) {
        int count = 0;
        for (; const TargetError* error = tgt_error_find(tgt_target()); ++count) {
            if (mode != ErrorReport::Discard && (error->classes & TGT_ERRC_NOTICE) == 0)
                reported.push_back(error->code);
            tgt_error_remove(tgt_target(), error);
        }
        return count;
    };
    path_source_dirs().push_back(folder.path());
    src_cache_init(SourceSizes::Any);
    tgt_attach_bus(bus);
    if (!tgt_start_emulator())
        throw std::runtime_error("no connection:" + shell.errors);
    map_enable(false);
}

ConnectedTarget::~ConnectedTarget()
{
    // Comes first, so that the cleanup below cannot call a test's hook, whose captured locals may
    // be gone.
    bus.on_access = nullptr;
    dbg_options() = {};
    dbg_report_target_errors(ErrorReport::Discard);
    bp_clear_all();
    cio_init();
    map_reset();
    // Relies on each call taking the front module off the list.
    while (!sym_modules().empty())
        sym_free_module(sym_modules().front());
    tgt_stop_emulator();
    // Drained a second time for errors that stopping may raise.
    dbg_report_target_errors(ErrorReport::Discard);
    path_source_dirs().pop_back();
    reset_shell_double();
}

bool ConnectedTarget::load(ByteView object_file, LoadRequest request)
{
    request.name = folder.write("prog.out", object_file);
    return sym_load_program(request);
}

} // namespace kaldran::test
