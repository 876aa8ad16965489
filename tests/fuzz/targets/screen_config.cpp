// Screen-configuration files through SCONFIG, and the windows that are then laid out by them.
#include "tests/fuzz/harness/debugger_session.h"

namespace kaldran::test {

FuzzSetup fuzz_setup()
{
    // The seed has to come from a running debugger.
    return {.files = debugger_files(),
            .start =
                [] {
                    start_debugger({"-x", "demo"}, {"go main", "mem 0,x,low", "wa product,,,one", "ssave"});
                    add_seed(contents_of("init.clr"));
                },
            .runs_per_worker = 32};
}

void fuzz_one(ByteView input)
{
    write_file("input.clr", input);
    use_debugger(impatient_user(), [] {
        enter_command("sconfig input.clr");
        for (const char* command : {"c", "wa peak", "disp summary", "zoom", "mix", "mem 0,x,low", "asm", "zoom",
                                    "minimal", "ssave", "sconfig", "wr *"})
            enter_command(command);
    });
}

} // namespace kaldran::test
