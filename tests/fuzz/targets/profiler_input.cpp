// Commands, keys and mouse reports through the debugger in its profiler mode.
#include "tests/fuzz/harness/debugger_session.h"
#include "tests/fuzz/harness/terminal_user.h"

namespace kaldran::test {

FuzzSetup fuzz_setup()
{
    FuzzSetup setup{terminal_seeds("profiler_keys.txt"), terminal_dictionary(), debugger_files()};
    for (const std::string& word : words_of(setup.seeds))
        setup.dictionary.push_back(word + " ");
    setup.start = [] { start_debugger({"-ox", "-profile"}, {"load demo", "mcfe classify", "pf main"}); };
    setup.runs_per_worker = 16;
    return setup;
}

void fuzz_one(ByteView input)
{
    use_debugger(user_at_terminal(input), handle_events);
    keep_worker_if_fit();
}

} // namespace kaldran::test
