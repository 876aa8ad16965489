/*
 * Assembles the DOS debugger from the shared core and the parts that belong to DOS. A constant
 * description holds the screen limits, the report lines and the functions that the core is to call
 * back, and quodb_main passes it to dbg_main with the DOS console. Control stays in the core from
 * then on.
 */
#include "debugger/dos/quodb.h"

#include "debugger/dos/console/dos_console.h"
#include "debugger/dos/system_command.h"
#include "debugger/shell/heap/heap.h"
#include "debugger/shell/start_up.h"
#include "debugger/shell/ui/painter.h"
#include "platform/memory_use.h"

#include <array>
#include <cstdio>

namespace kaldran::debugger {
namespace {

// The heap's recovery draws this line too, so it is formatted without allocating.
void heap_show_stats(ScreenElement color)
{
    // Colour 0 switches the line off, and returning here also saves gathering the figures.
    if (scr_color(color) == 0)
        return;
    const MemoryUse use = memory_use();
    // A fixed buffer on the stack. snprintf cuts a longer line to fit and still ends it with a
    // zero.
    std::array<char, kMaxScreenColumns> line{};
    std::snprintf(line.data(), line.size(), "usz:%8lu, ucnt:%4lu, fsz:%8lu, fcnt:%4lu, max:%8lu, top:%8lu   ",
                  use.used_bytes, heap_block_count(), use.free_bytes, use.free_blocks, use.top_free_bytes,
                  use.total_bytes);
    scr_put_text(scr_desktop().bottom() - 1, 0, scr_color(color), line.data());
}

constexpr std::string_view kReport[] = {"Compiled for : MSDOS", "Compiled with: C I/O"};

constexpr DebuggerBuild kQuodb{
    .max_rows = 50,
    .max_columns = 80,
    .limits_source_size = true,
    .report = kReport,
    .system = dos_cmd_system,
    .show_heap_stats = heap_show_stats,
    .release_screen = dbg_restore_startup_screen,
};

} // namespace

void quodb_main(const Arguments& arguments, Bus& bus)
{
    dbg_main(arguments, kQuodb, dos_console(), bus);
}

} // namespace kaldran::debugger
