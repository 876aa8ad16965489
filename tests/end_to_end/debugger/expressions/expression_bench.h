// The debugger with variables.asm loaded, for tables of commands and what they print.
#pragma once

#include "tests/support/debugger/debugger_bench.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kaldran::test {

struct Exchange {
    std::string command;
    std::string reply;
};

constexpr std::string_view kMapCommand = "ma 0,0x2000,ram";

inline std::string variables_program()
{
    return build_path("tests/end_to_end/debugger/expressions/variables.out");
}

inline std::vector<std::string> load_variables()
{
    return {std::string(kMapCommand), "load " + variables_program()};
}

// The commands run in order in one session, so each sees what the ones before it have changed.
inline void expect_replies(const std::vector<Exchange>& exchanges, const std::vector<std::string>& first = {})
{
    std::vector<std::string> lines = load_variables();
    lines.insert(lines.end(), first.begin(), first.end());
    const std::size_t skipped = lines.size();
    for (const Exchange& exchange : exchanges)
        lines.push_back(exchange.command);

    const std::vector<std::string> replies = DebuggerBench().replies(lines);
    ASSERT_EQ(replies.size(), lines.size());
    for (std::size_t index = 0; index < exchanges.size(); ++index)
        EXPECT_EQ(replies[skipped + index], exchanges[index].reply) << exchanges[index].command;
}

} // namespace kaldran::test
