// Holds the debugger's options and the record of its build.
#include "debugger/shell/settings/build.h"
#include "debugger/shell/settings/options.h"

namespace kaldran::debugger {
namespace {

DebuggerBuild current_build;

} // namespace

DebuggerOptions& dbg_options()
{
    static DebuggerOptions options;
    return options;
}

const DebuggerBuild& dbg_build()
{
    return current_build;
}

void dbg_set_build(const DebuggerBuild& build)
{
    current_build = build;
}

} // namespace kaldran::debugger
