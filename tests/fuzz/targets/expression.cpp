// Expressions through every command that parses, prints or keeps one, three calls deep in a program with all kinds of
// variable.
#include "debugger/shell_calls/shell_calls.h"
#include "platform/text.h"
#include "tests/fuzz/harness/debugger_session.h"

namespace kaldran::test {

FuzzSetup fuzz_setup()
{
    const Texts seeds = seeds_from("expressions.txt", "\n");
    return {.seeds = seeds,
            .dictionary = words_of(seeds),
            .files = debugger_files(),
            .start =
                [] {
                    start_debugger({"-x", "variables"}, {"go deep"});
                },
            .runs_per_worker = 128};
}

void fuzz_one(ByteView input)
{
    use_debugger(impatient_user(), [=] {
        for (const std::string_view expression : split(text_of(input), "\n")) {
            for (const std::string command : {"expr ", "whatis ", "? ", "wa ", "disp "})
                enter_command(command + std::string(expression));
        }
        debugger::view_watch_close_all();
        debugger::win_close_on_load();
    });
}

} // namespace kaldran::test
