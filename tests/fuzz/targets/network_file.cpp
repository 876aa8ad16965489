// Network description files through NETHOST's reset and load steps.
#include "nethost/host.h"
#include "tests/fuzz/harness/fuzz_target.h"
#include "tests/support/machine/test_machine.h"
#include "tests/support/scratch_folder.h"

namespace kaldran::test {

FuzzSetup fuzz_setup()
{
    // The second seed has a very long argument, zero addresses, a tab before a keyword and a last
    // line without an ending.
    const Texts seeds = {contents_of(source_path("examples/nethost/hello.nli")),
                         "LOADER a " + std::string(200, 'b') + "\r\nKAL31 one 0 0 x\r\n\tKAL31 two 3F0 E000 hello.out"};
    return {seeds, {"KAL31 ", "LOADER ", " 350 D800 hello.out\n"}, {{"hello.out", ""}}};
}

void fuzz_one(ByteView input)
{
    // Being static, the machine is built once and keeps its state from one input to the next.
    static TestMachine machine;
    write_file("input.nli", input);
    // The only program supplied, `hello.out`, is empty.
    fuzz_require(nethost::nethost_main(machine.bus(), {"-rlvvv", "input"}) != 0,
                 "a loader that does not start is a failure");
}

} // namespace kaldran::test
