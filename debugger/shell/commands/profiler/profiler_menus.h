// The menu bar of profiler mode. Each choice on the way through its submenus adds a letter to an operation word.
#pragma once

#include "debugger/shell/ui/menus.h"

namespace kaldran::debugger {

MenuBar prof_menu_bar();

} // namespace kaldran::debugger
