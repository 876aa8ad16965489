// Command lines, aliases and script blocks, with the example stopped inside a function.
#include "tests/fuzz/harness/debugger_session.h"

namespace kaldran::test {

FuzzSetup fuzz_setup()
{
    const Texts seeds = seeds_from("commands.txt", "\n\n");
    return {.seeds = seeds,
            .dictionary = words_of(seeds),
            .files = debugger_files(),
            .start =
                [] {
                    start_debugger({"-ox", "demo"}, {"go filter_step"});
                },
            .runs_per_worker = 16};
}

void fuzz_one(ByteView input)
{
    use_debugger(impatient_user(), [=] { take_script(input); });
    keep_worker_if_fit();
}

} // namespace kaldran::test
