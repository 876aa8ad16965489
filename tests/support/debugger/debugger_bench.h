// Runs the real debugger in batch: commands in, the text of its log out. A test that uses it NEEDS quodb.
#pragma once

#include "tests/support/process.h"

#include <string>
#include <string_view>
#include <vector>

namespace kaldran::test {

// The texts are what the COMMAND window shows: each line ends in "\n" and has no blanks at its end. A debugger that
// does not exit with 0 throws.
struct DebuggerBench : Workbench {
    // The program, its options and the DSP program to load. "-t" is added.
    CommandLine debugger = {"quodb"};

    // The first lines of every start-up script: "map off", for example.
    std::string start_up;

    // Runs the lines as the start-up script, without echo and before a program of the command line is loaded.
    std::string script(std::string_view lines) const;

    // Types the lines after start-up, and gives what each of them printed, without blanks or line ends around it: for
    // "? 1+1", "2". A line that opens a dialog or waits for a key takes the lines after it as its input.
    std::vector<std::string> replies(const std::vector<std::string>& lines) const;

    // What the last of the lines printed.
    std::string reply(const std::vector<std::string>& lines) const { return replies(lines).back(); }

    // The log file of the last run as it was written, with the start-up messages and the typed lines.
    std::string log() const;
};

} // namespace kaldran::test
