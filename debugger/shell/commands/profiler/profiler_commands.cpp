#include "debugger/shell/commands/profiler/profiler_commands.h"

#include "debugger/program/symbols/lookup.h"
#include "debugger/shell/commands/command_table.h"
#include "debugger/shell/commands/profiler/operation_word.h"
#include "debugger/views/profiler/area_operations.h"
#include "debugger/views/profiler/profile_run.h"
#include "debugger/views/profiler/profile_window.h"
#include "debugger/views/profiler/report.h"
#include "debugger/views/profiler/stop_points.h"
#include "platform/text.h"

namespace kaldran::debugger {
namespace {

enum OperationArgument { kWord, kFileName, kValue, kLastValue };

// These answer whether anything may have changed. A word with an unknown letter does nothing.

bool apply_to_areas(ProfOperation operation, std::string_view word, const CommandDef& command)
{
    const std::optional<LevelSet> levels = prof_word_meaning(word, kLevelLetter, kLevelLetters);
    const std::optional<AreaFlags> kinds = prof_word_meaning(word, kKindLetter, kKindLetters);
    const std::optional<ProfScope> scope = prof_word_meaning(word, kScopeLetter, kScopeLetters);
    if (!levels || !kinds || !scope)
        return false;
    const ArgDesc& file = command.args[kFileName];
    return prof_apply_levels(operation,
                             {*levels, *kinds, *scope, file.given ? sym_find_source_file(file.text) : nullptr,
                              command.args[kValue].number_or(0), command.args[kLastValue].number_or(0)});
}

bool reset_view()
{
    const bool filtered = prof_apply_levels(PROF_OP_VIEW, {});
    const bool shown = prof_view_set_data(PROF_DATA_ALL);
    return prof_view_set_sort(PROF_SORT_BY_DATA) || shown || filtered;
}

// Saving sorts the view afresh.
bool save_view(char choice, const ArgDesc& file)
{
    if (!file.given)
        cmd_print(ERROR_MSG, "\rfilename required");
    else if (choice == kSaveCurrentView)
        prof_save_current(file.text);
    else if (choice == kSaveAllViews)
        prof_save_all(file.text);
    return file.given;
}

bool change_view(std::string_view word, const CommandDef& command)
{
    const std::optional<ProfDataKind> column = prof_word_meaning(word, kChoiceLetter, kColumnLetters);
    switch (prof_word_letter(word, kSubCommandLetter)) {
    case kViewData:
        return column && prof_view_set_data(*column);
    case kViewSort:
        return column && prof_view_set_sort(*column);
    case kViewReset:
        return reset_view();
    case kViewSave:
        return save_view(prof_word_letter(word, kChoiceLetter), command.args[kFileName]);
    default:
        return false;
    }
}

void cmd_pcmd_handler(CommandDef& command)
{
    const std::string word = to_upper(command.args[kWord].text);
    const std::optional<ProfOperation> operation = prof_word_meaning(word, kActionLetter, kActionLetters);
    if (!operation)
        return;
    const bool selects = prof_word_letter(word, kSubCommandLetter) == kSelectAreas;
    if (selects ? apply_to_areas(*operation, word, command) : operation == PROF_OP_VIEW && change_view(word, command)) {
        dbg_raise_updates(WIN_F_BREAKPOINTS);
        view_prof_update();
    }
}

void cmd_sa(CommandDef& command)
{
    prof_stop_add(command.args[0].address());
    dbg_raise_updates(WIN_F_BREAKPOINTS);
}

void cmd_sd(CommandDef& command)
{
    prof_stop_delete(command.args[0].address());
    dbg_raise_updates(WIN_F_BREAKPOINTS);
}

void cmd_sr(CommandDef& /*command*/)
{
    prof_stop_reset();
    dbg_raise_updates(WIN_F_BREAKPOINTS);
}

void cmd_sl(CommandDef& /*command*/)
{
    prof_stop_list();
    dbg_raise_updates(WIN_F_BREAKPOINTS);
}

UpdateRate update_rate(const CommandDef& command)
{
    return static_cast<UpdateRate>(command.args[1].number_or(0));
}

void cmd_pf(CommandDef& command)
{
    prof_start(command.args[0].address(), update_rate(command), ProfileMode::Full);
}

void cmd_pq(CommandDef& command)
{
    prof_start(command.args[0].address(), update_rate(command), ProfileMode::Quick);
}

void cmd_pr(CommandDef& command)
{
    prof_resume(command.args[0].number_or(0) != 0, update_rate(command));
}

struct ArgRow {
    std::string_view label;
    ArgKind kind;
};

CommandDef make_command(std::string_view keyword, std::string_view help, CommandHandler handler,
                        std::initializer_list<ArgRow> arguments = {})
{
    CommandDef command = {keyword, help, handler};
    for (const ArgRow& argument : arguments)
        command.args.push_back({argument.label, argument.kind});
    return command;
}

} // namespace

std::span<CommandDef> prof_commands()
{
    constexpr ArgRow kNumber = {"", kOptionalIntegerArg};
    constexpr ArgRow kAddress = {"Address", kIntegerArg};
    constexpr ArgRow kStart = {"Start Address", kIntegerArg};
    constexpr ArgRow kRate = {"Update Rate", kOptionalIntegerArg};
    static CommandDef commands[] = {
        make_command(kOperationKeyword, "", cmd_pcmd_handler,
                     {{"", ARG_STRING}, {"", ARG_STRING | ARG_OPTIONAL}, kNumber, kNumber, kNumber}),
        make_command("SA", "StopPoint Add", cmd_sa, {kAddress}),
        make_command("SD", "StopPoint Delete", cmd_sd, {kAddress}),
        make_command("SR", "", cmd_sr),
        make_command("SL", "", cmd_sl),
        make_command("PF", "Perform Full Profile Analysis", cmd_pf, {kStart, kRate}),
        make_command("PQ", "Perform Quick Profile Analysis", cmd_pq, {kStart, kRate}),
        make_command("PR", "Resume Profile Analysis", cmd_pr, {{"Clear Data", kOptionalIntegerArg}, kRate}),
    };
    return commands;
}

} // namespace kaldran::debugger
