/*
 * Defines the menu bar of debug mode and the drop-down menus under it, all held in one object that
 * is built on first use. Menu items name a command keyword such as LOAD or BA, while the Run, Step
 * and Next entries of the bar call a function directly.
 */
#include "debugger/shell/commands/debug_menus.h"

#include "debugger/shell/commands/execution_commands.h"

namespace kaldran::debugger {
namespace {

constexpr bool kSeparator = true;

// The bar stores the addresses of its sibling menus, so the object must not be copied or moved:
// the copy's bar would still point into the original.
struct DebugMenus {
    // Each item has a label, a key and a command. Keys differ within a menu, and capitals inside a
    // label mark a key that is not its first letter: Reload has R, so REstart uses E.
    Menu load = {
        {"Load", 'L', "LOAD"},       {"Reload", 'R', "RELOAD"},           {"Symbols", 'S', "SLOAD", kSeparator},
        {"REstart", 'E', "RESTART"}, {"ReseT", 'T', "RESET", kSeparator}, {"File", 'F', "FILE"},
    };
    Menu breakpoints = {
        {"Add", 'A', "BA"},
        {"Delete", 'D', "BD"},
        {"Reset", 'R', "BR"},
        {"List", 'L', "BL"},
    };
    Menu watch = {
        {"Add", 'A', "WA"},
        {"Delete", 'D', "WD"},
        {"Reset", 'R', "WR"},
    };
    Menu memory = {
        {"Add", 'A', "MA"},
        {"Delete", 'D', "MD"},
        {"Reset", 'R', "MR"},
        {"List", 'L', "ML"},
        {"Enable", 'E', "MAP", kSeparator},
        {"Fill", 'F', "FILL"},
        {"Save", 'S', "MS"},
    };
    Menu color = {
        {"Load", 'L', "SCONFIG"},  {"Save", 'S', "SSAVE"},    {"Config", 'C', "SCOLOR", kSeparator},
        {"Border", 'B', "BORDER"}, {"Prompt", 'P', "PROMPT"},
    };
    Menu mode = {
        {"C(auto)", 'C', "C"},
        {"Asm", 'A', "ASM"},
        {"Mixed", 'M', "MIX"},
        {"MiNimal", 'N', "MINIMAL"},
    };
    std::vector<MenuBarEntry> bar = {
        {"Load", 'L', &load},
        {"Break", 'B', &breakpoints},
        {"Watch", 'W', &watch},
        {"Memory", 'M', &memory},
        {"Color", 'C', &color},
        {"MoDe", 'D', &mode},
        {"Run=F5", function_key(5), nullptr, [](MenuBarEntry&) { cmd_menu_run(); }},
        {"Step=F8", function_key(8), nullptr, [](MenuBarEntry&) { cmd_menu_step(); }},
        {"Next=F10", function_key(10), nullptr, [](MenuBarEntry&) { cmd_menu_next(); }},
    };
};

DebugMenus& menus()
{
    static DebugMenus all;
    return all;
}

} // namespace

MenuBar menu_debug_bar()
{
    return menus().bar;
}

// Refers to the menu that the debug bar itself uses, so a change made through it appears there
// too.
Menu& menu_load_items()
{
    return menus().load;
}

Menu& menu_memory_items()
{
    return menus().memory;
}

} // namespace kaldran::debugger
