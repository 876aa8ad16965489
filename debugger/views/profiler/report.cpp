/*
 * Builds the report as one string, a header with the run's totals and then one or more tables, and
 * writes it in a single rewrite of the file. The tables use the same row texts as the PROFILE
 * window. Making a table sorts the shared data view, so saving several has to end by restoring the
 * order.
 */
#include "debugger/views/profiler/report.h"

#include "debugger/program/symbols/modules.h"
#include "debugger/shell/language/lexer/paths.h"
#include "debugger/views/profiler/labels.h"
#include "debugger/views/profiler/run_state.h"
#include "debugger/views/profiler/view_text.h"
#include "platform/files.h"

namespace kaldran::debugger {
namespace {

constexpr std::size_t kPointLength = 59;
constexpr std::size_t kRuleLength = 75;
constexpr char kBarCharacter = '=';

std::string prof_save_header()
{
    const ProfRunState& run = prof_run_state();
    std::string text;
    // Without a loaded main module the report just lacks this line.
    if (const ObjectModule* program = sym_module_by_id(kMainModuleId))
        text += pc_format("Program Name:   %s\n", path_folded(program->path));
    text += pc_format("Start Address:  %s\n", prof_addr_describe(run.start_point, kPointLength));
    text += pc_format("Stop Address:   %s\n", prof_addr_describe(run.last_stop, kPointLength));
    text += pc_format("Run Cycles:     %lu\n", run.totals.run_cycles);
    text += pc_format("Profile Cycles: %lu\n", run.totals.profile_cycles);
    text += pc_format("BP Hits:        %lu\n", run.totals.bp_hits);
    return text + "\n\n";
}

std::string prof_save_view(ProfDataKind data)
{
    // Sorts the view itself and not a copy, so that the rows below come out in the order of this
    // column.
    prof_view_sort(data);
    std::string text = std::string(kRuleLength, '*') + pc_format("\n %s\n", prof_format_header(data));
    for (const ProfViewRow& row : prof_view().rows)
        text += prof_format_kind(*row.area) + prof_format_row(*row.area, data, kBarCharacter) + "\n";
    return text + "\n";
}

void save(std::string_view path, const std::string& views, std::string_view success)
{
    std::optional<FileRewrite> rewrite = FileRewrite::begin(path);
    if (!rewrite)
        cmd_printf(ERROR_MSG, "\rCannot open file: \"%s\"", path);
    else if (!rewrite->file().write(prof_save_header() + views) || !rewrite->commit())
        cmd_printf(ERROR_MSG, "\rCannot write file: \"%s\"", path);
    else
        cmd_printf(FIELD_TEXT, success, path);
}

} // namespace

void prof_save_current(std::string_view path)
{
    save(path, prof_save_view(prof_view().data), "\rCurrent view data saved to: \"%s\"");
}

void prof_save_all(std::string_view path)
{
    std::string views = prof_save_view(PROF_DATA_ALL);
    for (const CounterColumn& column : kCounterColumns) {
        if (prof_has_column(column.kind))
            views += prof_save_view(column.kind);
    }
    views += prof_save_view(PROF_DATA_ADDR);
    // The last table left the view sorted by address, so the order of the column on display is put
    // back.
    prof_view_sort(prof_view().data);
    save(path, views, "\rAll view data saved to: \"%s\"");
}

} // namespace kaldran::debugger
