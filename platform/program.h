// A program's life: its arguments, its environment, the signals it cares about and the ways it ends.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kaldran {

// The second line of a banner, without its line end.
constexpr std::string_view kMakerLine = "Ostrel Systems Ltd";

// The words of the command line as they were typed, without the program's own name.
using Arguments = std::vector<std::string>;

// Ends the program with its text as one line on the error stream, and status 1.
class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What exit_program throws. Only run_program and tests catch it.
struct ProgramExit {
    int status;
};

// The whole of a main function: calls `program`, gives the terminal back and returns the low byte of its status. A
// status of 0 becomes 1, with a message, when the output could not be written.
int run_program(int argc, char** argv, const std::function<int(const Arguments&)>& program);

[[noreturn]] void exit_program(int status);

// The running executable, and its folder with the closing separator.
std::string program_path();
std::string program_folder();

// The word that started the program: just its name if it was found along PATH.
std::string_view invoked_path();

std::optional<std::string> environment_value(std::string_view name);

// The same, with a variable that is empty counted as not set.
std::optional<std::string> environment_setting(std::string_view name);

// From now on Ctrl-C is counted instead of ending the program, and ends a wait for input. The press that brings the
// count to `limit` ends the program at once with `status`.
void count_interrupts(int limit, int status);
int interrupt_count();
void clear_interrupt_count();

void ignore_interrupts();

// From now on every signal that would end the program, but Ctrl-C and a crash, only makes termination_requested() true
// and ends a wait for input, so that the program can end in good order. One that is ignored, as under nohup, stays so.
// After SIGTERM and a hang-up the program's exit status stands; any other then ends it as the signal itself would,
// once run_program has given the terminal back.
void defer_termination();
bool termination_requested();

// Memory that shows a file fails when the file is cut short or its disk is full. While this exists, such a failure
// inside `memory` ends the program as a FatalError with `text` would, but without unwinding.
class MappingGuard {
public:
    MappingGuard(std::span<const std::byte> memory, std::string text);
    MappingGuard(const MappingGuard&) = delete;
    MappingGuard& operator=(const MappingGuard&) = delete;
    ~MappingGuard();

private:
    const std::byte* start_;
};

} // namespace kaldran
