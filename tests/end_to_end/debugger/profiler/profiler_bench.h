// The profiler in batch on the example program, with its data view read back through a saved file.
#pragma once

#include "platform/text.h"
#include "tests/support/debugger/debugger_bench.h"

#include <gmock/gmock.h>

namespace kaldran::test {

using Lines = std::vector<std::string>;

// With one blank between its words.
inline std::string squeezed(std::string_view text)
{
    std::string words;
    for (const std::string_view word : split(text, " "))
        words.append(words.empty() ? "" : " ").append(word);
    return words;
}

class Profiler : public testing::Test, protected DebuggerBench {
protected:
    Profiler()
    {
        debugger = {"quodbw", "-profile", build_path("examples/demo.out")};
        start_up = "map off";
    }

    // The rows of the view after the commands, such as "CF main() 1 3806 3806 310 310".
    Lines rows_after(Lines commands) const
    {
        commands.emplace_back("vac view.txt");
        replies(commands);
        const std::string saved = read("view.txt");
        Lines rows;
        for (const std::string_view row : split(std::string_view(saved).substr(saved.find("Area Name")), "\n"))
            rows.push_back(squeezed(row));
        rows.erase(rows.begin());
        return rows;
    }

    // Likewise, without the figures.
    Lines areas_after(const Lines& commands) const
    {
        Lines rows = rows_after(commands);
        for (std::string& row : rows)
            row.erase(row.find(' ', std::string_view("CF ").size()));
        return rows;
    }

    static Lines joined(Lines first, const Lines& second)
    {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }
};

} // namespace kaldran::test
