/*
 * Checks the command lists that the debugger and the profiler offer, the freeing of argument texts
 * and the history of typed lines. A list is installed with cmd_set_active_list and its entries are
 * then found by keyword with cmd_lookup, where parsed texts stay until they are freed. The build
 * has to be set before cmd_debug_list is called, as the length of the list depends on it.
 */
#include "debugger/shell/commands/command_table.h"
#include "debugger/shell/language/history.h"
#include "debugger/shell/language/interpreter.h"

#include <gtest/gtest.h>

namespace kaldran::debugger {
namespace {

TEST(CommandLists, OnlyABuildWithTheAssemblerHasPatch)
{
    dbg_set_build({.patch = [](CommandDef& command) { command.args[1].text = "patched"; }});
    cmd_set_active_list(cmd_debug_list());
    EXPECT_EQ(cmd_debug_list().size(), 76);
    CommandDef& patch = *cmd_lookup("PATCH");
    // The comma inside the instruction stays, while the lone comma and the comment at the end go.
    ASSERT_TRUE(cmd_parse_arg_text(patch.args[1], "ldi 7e,r0 , ; comment"));
    EXPECT_EQ(patch.args[1].text, "ldi 7e,r0");
    patch.handler(patch);
    EXPECT_EQ(patch.args[1].text, "patched");

    dbg_set_build({});
    cmd_set_active_list(cmd_debug_list());
    EXPECT_EQ(cmd_debug_list().size(), 75);
    EXPECT_EQ(cmd_lookup("PATCH"), nullptr);
}

TEST(CommandLists, TheProfilerSharesFortyCommands)
{
    // The list points into this vector, which must therefore outlive it.
    std::vector<CommandDef> own(8);
    const CommandList list = cmd_profiler_list(own);
    EXPECT_EQ(list.size(), 48);
    EXPECT_EQ(list.front()->keyword, "DASM");
    EXPECT_EQ(list.back(), &own.back());
}

TEST(CommandLists, RecoverySparesTheTextsOfACommandInProgress)
{
    cmd_set_active_list(cmd_debug_list());
    CommandDef& load = *cmd_lookup("LOAD");
    CommandDef& use = *cmd_lookup("USE");
    ASSERT_TRUE(cmd_parse_arg_text(load.args[0], "\"a, b.out\""));
    ASSERT_TRUE(cmd_parse_arg_text(use.args[0], "src"));

    // While this object lives, cmd_free_arg_texts passes over LOAD.
    const CommandInProgress loading(load);
    cmd_free_arg_texts();
    EXPECT_EQ(load.args[0].text, "a, b.out");
    EXPECT_EQ(use.args[0].text, "");
}

TEST(History, KeepsTheFiftyNewestLines)
{
    cmd_history_clear();
    for (int line = 1; line <= 51; ++line)
        cmd_history_add(std::to_string(line));
    for (int line = 51; line >= 2; --line)
        EXPECT_EQ(cmd_history_step(HistoryStep::Older), std::to_string(line));
    EXPECT_EQ(cmd_history_step(HistoryStep::Older), std::nullopt);
    EXPECT_EQ(cmd_history_step(HistoryStep::Newer), "3");

    cmd_history_reset();
    EXPECT_EQ(cmd_history_step(HistoryStep::Older), "51");
    EXPECT_EQ(cmd_history_step(HistoryStep::Newer), std::nullopt);
    EXPECT_EQ(cmd_history_step(HistoryStep::Older), "51");
    cmd_history_clear();
    EXPECT_EQ(cmd_history_step(HistoryStep::Older), std::nullopt);
}

} // namespace
} // namespace kaldran::debugger
