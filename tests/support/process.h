// Starts the kit's real executables.
#pragma once

#include "tests/support/scratch_folder.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kaldran::test {

// The first word is one of the kit's programs ("kpan3"), or else a path or a program on PATH.
using CommandLine = std::vector<std::string>;

// A scratch folder to run programs in, with a simulated machine of its own that lasts from one program to the next.
// The programs see none of the user's settings, and no display.
struct Workbench : ScratchFolder {
    // Added to the programs' environment, for example KALDRAN_BOARD.
    std::map<std::string, std::string> environment;

    // No file can grow beyond this many bytes, as on a full disk.
    std::optional<std::uint64_t> file_size_limit;

    // KALDRAN_STATE.
    ScratchFolder machines;

    struct Result {
        int status = 0; // 128 + the signal that ended it
        std::string out;
        std::string err;
    };

    // Runs a program to its end. `input` is all of its standard input; none of its streams is a terminal.
    Result run(const CommandLine& command, std::string_view input = {}) const;
};

// A program that runs while the test goes on. It is killed when it goes out of scope.
class Process {
public:
    // Its standard streams become the three descriptors; a terminal among them becomes its controlling one.
    Process(const Workbench& bench, const CommandLine& command, int in, int out, int err);

    // With no input, and its output thrown away.
    Process(const Workbench& bench, const CommandLine& command);

    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    int id() const { return id_; }
    void signal(int number) const;

    // Its exit status once it has ended.
    std::optional<int> status();
    int wait();

private:
    int id_ = 0;
    std::optional<int> status_;
};

// Asks `condition` again and again until it holds. False when it still does not after half a minute.
[[nodiscard]] bool wait_until(const std::function<bool()>& condition);

} // namespace kaldran::test
