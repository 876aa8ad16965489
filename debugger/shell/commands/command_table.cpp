/*
 * Ties each command keyword to its help text, handler, arguments and views in one constant table,
 * and builds the command lists of debug mode and profiler mode from it. When a list first asks for
 * a row, command_of turns it into a CommandDef and drops the unused argument slots. Both lists
 * hold pointers to these same objects, so a command found in both modes has one state, not a copy
 * for each. The profiler's own commands come from its caller and are appended after the shared
 * ones.
 */
#include "debugger/shell/commands/command_table.h"

#include "debugger/shell/commands/display_commands.h"
#include "debugger/shell/commands/execution_commands.h"
#include "debugger/shell/commands/format_commands.h"
#include "debugger/shell/commands/host_commands.h"
#include "debugger/shell/commands/map_commands.h"
#include "debugger/shell/commands/memory_commands.h"
#include "debugger/shell/commands/program_commands.h"
#include "debugger/shell/commands/screen_commands.h"
#include "debugger/shell/commands/session_commands.h"
#include "debugger/shell/commands/value_commands.h"
#include "debugger/shell/language/aliases.h"
#include "debugger/shell/language/scripts.h"
#include "debugger/shell/ui/command_window.h"

#include <array>

namespace kaldran::debugger {
namespace {

constexpr ArgKind kTextArg = ARG_STRING;
// Data addresses keep the integer flag of kIntegerArg, while code addresses have ARG_FUNCTION in
// its place. FILL and MS take the first kind; ADDR, DASM, FUNC, GO and the breakpoint commands BA
// and BD take the second.
constexpr ArgKind kDataAddressArg = kIntegerArg | ARG_ADDRESS;
constexpr ArgKind kCodeAddressArg = ARG_EXPR | ARG_FUNCTION | ARG_ADDRESS;
constexpr ArgKind kOptionalTextArg = kTextArg | ARG_OPTIONAL;

// Mixed mode belongs to both sets because it shows source and disassembly together. ADDR joins the
// two sets and so covers C, ASM and MIXED, but not MINIMAL.
constexpr ViewSet kSourceViews = DISPLAY_C | DISPLAY_MIXED;
constexpr ViewSet kAssemblyViews = DISPLAY_ASM | DISPLAY_MIXED;

// The constant form of an ArgDesc, which lets the whole table be constexpr. A kind of 0 marks an
// unused slot, so a real argument must have at least one flag set, and a row's arguments must come
// before its unused slots.
struct ArgRow {
    std::string_view label;
    ArgKind kind = 0;
    // An extra check for this argument alone; null where the kind is all that describes it.
    bool (*validator)(ArgDesc& argument) = nullptr;
};

using ArgRows = std::array<ArgRow, 5>;

// The arguments that several rows share are named here, so that their label, kind and check stay
// the same in each of them.
constexpr ArgRow kFormat{"Format", kOptionalTextArg, fmt_check_letter};
// Optional for MEM, WR, WA and WD. WIN spells out its own row because there the name is required.
constexpr ArgRow kWindowName{"Window name", kOptionalTextArg};
constexpr ArgRow kCount{"Count", kOptionalIntegerArg};
// Required, and the second argument of FILL, MS and MA, after the address.
constexpr ArgRow kLength{"Length", kIntegerArg};
constexpr ArgRow kFileName{"File name", kTextArg};
// For RELOAD, SSAVE and SCONFIG, which may be given without a name. LOAD, SLOAD, FILE and TAKE use
// kFileName, which may not be left out.
constexpr ArgRow kOptionalFileName{"File name", kOptionalTextArg};
constexpr ArgRow kShownExpression{"Expression", ARG_EXPR | ARG_DESCRIBABLE};
// Differs from kShownExpression in one flag: WHATIS and EXPR take ARG_PARSE_ONLY, DISP and ? take
// ARG_DESCRIBABLE. EVAL and WA use plain ARG_EXPR with neither.
constexpr ArgRow kParsedExpression{"Expression", ARG_EXPR | ARG_PARSE_ONLY};

// Shared by COLOR and SCOLOR, which also share a handler. It fills all five slots of ArgRows, so a
// sixth argument would need a larger array. Only the name and the foreground are required, and one
// validator serves colors and attributes alike.
constexpr ArgRows kColorArgs{{{"Name", kTextArg, cmd_check_color_target},
                              {"Foreground", kTextArg, cmd_check_color},
                              {"Background", kOptionalTextArg, cmd_check_color},
                              {"Attribute", kOptionalTextArg, cmd_check_color},
                              {"Attribute", kOptionalTextArg, cmd_check_color}}};

// There is no value for profiler mode alone, because its own commands do not stand in this table
// but reach cmd_profiler_list as a span.
enum class Lists { Debug, Both };
using enum Lists;

// Rows are written in the order of these fields. The last two have defaults, so RESET stops after
// its handler, but a row with views and no arguments must still write empty braces for args, as
// CALLS does. Named arguments may stand in a single pair of braces, as in {kCount}; one spelled
// out in place needs the full nesting of array, elements and ArgRow.
struct CommandRow {
    std::string_view keyword;
    Lists lists;
    std::string_view help;
    // Rows may share a handler: SLOAD, LOAD and RELOAD all run cmd_load, and CSTEP, STEP, CNEXT
    // and NEXT all run cmd_step. Each row still has its own CommandDef, with its own keyword and
    // argument texts.
    CommandHandler handler;
    ArgRows args = {};
    // Stays 0 for a row that names no views.
    ViewSet views = 0;
};

// A constant because the table row and the test in cmd_debug_list must agree on the keyword. The
// row's handler looks up dbg_build().patch only when it runs, so the row can exist in a build that
// has no such function.
constexpr std::string_view kPatchKeyword = "PATCH";

// clang-format off
constexpr CommandRow kCommandRows[] = {
    {"ADDR",       Debug, "Display code at addr",   cmd_addr, {{{"Address", kCodeAddressArg}}}, kSourceViews | kAssemblyViews},
    {"DASM",       Both,  "Disassemble at addr",    cmd_dasm, {{{"Address", kCodeAddressArg}}}, kAssemblyViews},
    {"FUNC",       Both,  "Display function",       cmd_func, {{{"Function", kCodeAddressArg}}}, kSourceViews},
    {"MEM",        Debug, "Display memory",         cmd_mem,
                          {{{"Address", ARG_EXPR | ARG_ADDRESS}, kFormat, kWindowName}}, kAssemblyViews},
    {"FILL",       Both,  "Fill memory",            cmd_fill,
                          {{{"Address", kDataAddressArg}, kLength, {"Data", kOptionalIntegerArg}}}},
    {"CALLS",      Debug, "Call Traceback",         cmd_calls, {}, kSourceViews},
    {"MS",         Both,  "Save Memory to COFF File", cmd_ms,
                          {{{"Address", kDataAddressArg}, kLength, {"Filename", kTextArg}}}},
    {"FILE",       Both,  "Display File",           cmd_file, {kFileName}, kSourceViews},
    {"DISP",       Debug, "Display C variable",     cmd_disp, {kShownExpression, kFormat}},
    {"?",          Both,  "Display expression",     cmd_query, {kShownExpression, kFormat}},
    {"EVAL",       Both,  "Evaluate expression",    cmd_eval, {{{"Expression", ARG_EXPR}}}},
    {"SLOAD",      Both,  "Load symbols",           cmd_load, {kFileName}},
    {"LOAD",       Both,  "Load program",           cmd_load, {kFileName}},
    {"RELOAD",     Both,  "Reload object",          cmd_load, {kOptionalFileName}},
    {"RESET",      Both,  "Reset target",           cmd_reset},
    {"RESTART",    Both,  "Reset entry point",      cmd_restart},
    {"RECONNECT",  Debug, "Connect with target",    cmd_reconnect},
    {"DISCONNECT", Debug, "Disconnect from target", cmd_disconnect},
    {"C",          Debug, "C mode",                 cmd_c},
    {"ASM",        Debug, "Asm mode",               cmd_asm},
    {"MIX",        Debug, "Mixed mode",             cmd_mix},
    {"MINIMAL",    Debug, "Minimal display mode",   cmd_minimal},
    {"BR",         Debug, "Breakpoint reset",       cmd_br},
    {"BA",         Debug, "Breakpoint add",         cmd_ba, {{{"Address", kCodeAddressArg}, {"Type", kOptionalIntegerArg}}}},
    {"BD",         Debug, "Breakpoint clear",       cmd_bd, {{{"Address", kCodeAddressArg}}}},
    {"BL",         Debug, "Breakpoint display",     cmd_bl},
    {"MR",         Both,  "Memory map reset",       cmd_mr},
    {"MA",         Both,  "Memory map add",         cmd_ma,
                          {{{"Address", kIntegerArg}, kLength, {"Type", kTextArg, map_check_attr_arg}}}},
    {"MD",         Both,  "Memory map clear",       cmd_md, {{{"Address", kIntegerArg}}}},
    {"ML",         Both,  "Memory map display",     cmd_ml},
    {"MAP",        Both,  "Enable mapping",         cmd_map, {{{"Status", kTextArg}}}},
    {"WR",         Debug, "Watch clear",            cmd_wr, {kWindowName}},
    {"WA",         Debug, "Watch add",              cmd_wa,
                          {{{"Expression", ARG_EXPR}, {"Label", kOptionalTextArg}, kFormat, kWindowName}}},
    {"WD",         Debug, "Watch delete",           cmd_wd, {{{"Index", kIntegerArg}, kWindowName}}},
    {"GO",         Debug, "Run to address",         cmd_go, {{{"Address", kCodeAddressArg | ARG_OPTIONAL}}}},
    {"RUN",        Debug, "Run target",             cmd_run, {kCount}},
    {"RUNF",       Debug, "Run user mode",          cmd_runf},
    {"RUNB",       Debug, "Run benchmark",          cmd_runb},
    {"CSTEP",      Debug, "Step into",              cmd_step, {kCount}},
    {"STEP",       Debug, "Step into",              cmd_step, {kCount}},
    {"CNEXT",      Debug, "Step over",              cmd_step, {kCount}},
    {"NEXT",       Debug, "Step over",              cmd_step, {kCount}},
    {"HALT",       Debug, "Halt target",            cmd_halt},
    {"RETURN",     Debug, "Return",                 cmd_return},
    {"TAKE",       Both,  "Execute script",         cmd_take, {{kFileName, {"Echo flag", kOptionalIntegerArg}}}},
    {"TAKE_ABORT", Both,  "Take Abort Mode",        cmd_take_abort, {{{"Mode [on|off]", kTextArg}}}},
    {"USE",        Both,  "Use directory",          cmd_use, {{{"Dir name", kOptionalTextArg}}}},
    {"WHATIS",     Debug, "Display expr type",      cmd_whatis, {kParsedExpression}},
    {"SIZE",       Both,  "Resize window",          cmd_size,
                          {{{"Width", kOptionalIntegerArg}, {"Length", kOptionalIntegerArg}}}},
    {"MOVE",       Both,  "Position window",        cmd_move,
                          {{{"X pos", kOptionalIntegerArg}, {"Y pos", kOptionalIntegerArg},
                            {"X size", kOptionalIntegerArg}, {"Y size", kOptionalIntegerArg}}}},
    {"WIN",        Both,  "Select window",          cmd_win, {{{"Window name", kTextArg}}}},
    {"QUIT",       Both,  "Quit debugger",          cmd_quit},
    {"COLOR",      Both,  "Set color",              cmd_color, kColorArgs},
    {"SCOLOR",     Both,  "Set color",              cmd_color, kColorArgs},
    {"BORDER",     Both,  "Set border styles",      cmd_border,
                          {{{"Foreground", kOptionalIntegerArg}, {"Background", kOptionalIntegerArg},
                            {"Resize box", kOptionalIntegerArg}}}},
    {"SSAVE",      Both,  "Save screen config",     cmd_ssave, {kOptionalFileName}},
    {"SCONFIG",    Both,  "Load screen config",     cmd_sconfig, {kOptionalFileName}},
    {"DIR",        Both,  "List directory",         cmd_dir, {{{"Path name", kOptionalTextArg}}}},
    {"CHDIR",      Both,  "Change directory",       cmd_chdir, {{{"Path name", kOptionalTextArg}}}},
    {"CLS",        Both,  "Clear cmd window",       cmd_cls},
    {"PROMPT",     Both,  "Set user prompt",        cmd_prompt, {{{"Prompt", kTextArg}}}},
    {"VERSION",    Both,  "Version",                cmd_version, {{{"Argument", kOptionalTextArg}}}},
    {"DEBUG",      Debug, "Set debugging level",    cmd_debug, {{{"Flag [on|off]", kTextArg}}}},
    {"SAFEHALT",   Debug, "Disable mouse while running", cmd_safehalt, {{{"Flag [on|off]", kTextArg}}}},
    {"EXPR",       Debug, "Print expression",       cmd_expr, {kParsedExpression}},
    {"FLIST",      Debug, "Dump files list",        cmd_flist},
    {"ZOOM",       Both,  "Zoom/Unzoom a Window",   cmd_zoom},
    {"SYSTEM",     Both,  "Create a System Shell",  cmd_system,
                          {{{"Command string", kOptionalTextArg}, {"Immediate return", kOptionalIntegerArg}}}},
    {"PAUSE",      Both,  "Pause for input",        cmd_pause},
    {"DLOG",       Both,  "",                       cmd_dlog, {{{"Filename", kTextArg}, {"Mode", kOptionalTextArg}}}},
    {kPatchKeyword, Debug, "Patch memory",          [](CommandDef& command) { dbg_build().patch(command); },
                          {{{"Address", kIntegerArg}, {"String", ARG_REST_OF_LINE}}}},
    {"ALIAS",      Both,  "Add/View Aliases",       cmd_alias,
                          {{{"Alias Name", kOptionalTextArg}, {"Command", kOptionalTextArg}}}},
    {"UNALIAS",    Both,  "Delete Alias",           cmd_unalias, {{{"Alias Name", kOptionalTextArg}}}},
    {"SOUND",      Debug, "Sound on error",         cmd_sound, {{{"Status", kTextArg}}}},
    {"SETF",       Debug, "Set display format",     cmd_setf,
                          {{{"Data type", kOptionalTextArg, fmt_check_data_type}, kFormat}}},
    {"MOD",        Debug, "Set default module",     cmd_mod, {{{"Coff file", kOptionalTextArg}}}},
};
// clang-format on

// A command keeps the texts of its last use, so each row has one CommandDef for the whole run.
CommandDef& command_of(const CommandRow& row)
{
    // The array never grows or moves, so the pointers that the lists hand out stay valid for the
    // rest of the run.
    static std::array<CommandDef, std::size(kCommandRows)> commands;
    // The index is the row's distance from the start of the table, so the argument must be an
    // element of kCommandRows itself. A copy of a row would give a meaningless index; the callers
    // therefore loop by reference.
    CommandDef& command = commands[static_cast<std::size_t>(&row - kCommandRows)];
    // An empty keyword means that the row has not been converted yet, which is why no row may have
    // one. Later calls skip the block; filling the command again would wipe the texts of its last
    // use.
    if (command.keyword.empty()) {
        command = {row.keyword, row.help, row.handler, {}, row.views};
        // Only used slots are copied, in row order, so the size of args is the row's true argument
        // count: MEM fills three of its five slots and gets three entries. Handlers read their
        // arguments by position, so reordering a row's arguments means changing its handler too.
        for (const ArgRow& argument : row.args) {
            if (argument.kind != 0)
                command.args.push_back({argument.label, argument.kind, argument.validator});
        }
    }
    return command;
}

} // namespace

// Rows marked Debug and rows marked Both belong here alike, so the lists field is not tested. The
// commands come in table order.
CommandList cmd_debug_list()
{
    CommandList list;
    for (const CommandRow& row : kCommandRows) {
        // PATCH is listed only in a build that supplies the patch function, since its handler
        // calls through that pointer without a test of its own.
        if (row.keyword != kPatchKeyword || dbg_build().patch != nullptr)
            list.push_back(&command_of(row));
    }
    return list;
}

// Keeps pointers to the elements of own_commands, so the caller's storage must outlive the list
// and must not be reallocated while the list is in use. An empty span gives just the shared
// commands.
CommandList cmd_profiler_list(std::span<CommandDef> own_commands)
{
    CommandList list;
    for (const CommandRow& row : kCommandRows) {
        // PATCH is marked Debug and drops out here, so its build test is not repeated.
        if (row.lists == Both)
            list.push_back(&command_of(row));
    }
    for (CommandDef& command : own_commands)
        list.push_back(&command);
    return list;
}

} // namespace kaldran::debugger
