// The menu bar of debug mode.
#pragma once

#include "debugger/shell/ui/menus.h"

namespace kaldran::debugger {

MenuBar menu_debug_bar();

// The profiler's bar shares these two.
Menu& menu_load_items();
Menu& menu_memory_items();

} // namespace kaldran::debugger
