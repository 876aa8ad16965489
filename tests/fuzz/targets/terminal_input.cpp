// A terminal's bytes through the key decoder, and its keys and mouse reports through the debugger's event loop.
#include "tests/fuzz/harness/debugger_session.h"
#include "tests/fuzz/harness/terminal_user.h"

namespace kaldran::test {

FuzzSetup fuzz_setup()
{
    FuzzSetup setup{terminal_seeds("keys.txt"), terminal_dictionary(), debugger_files()};
    setup.start = [] { start_debugger({"-ox", "demo"}, {"go filter_step", "wa calls", "disp summary", "mix"}); };
    setup.runs_per_worker = 16;
    return setup;
}

void fuzz_one(ByteView input)
{
    use_debugger(user_at_terminal(input), handle_events);
    keep_worker_if_fit();
}

} // namespace kaldran::test
