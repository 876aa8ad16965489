// A DSP program for NETHOST to serve, built on the mailbox routines of the examples.
#pragma once

#include "tests/support/dsp/test_program.h"
#include "tests/support/process.h"

namespace kaldran::test {

// Makes the network "net", whose program has `main_routine` as its text.
inline void write_served_program(const Workbench& bench, const std::string& main_routine)
{
    const std::string routines = " .include \"" + source_path("examples/nethost/mailbox.asm") + "\"\n";
    bench.write("net.out", assemble(routines + main_routine).coff());
    bench.write("net.nli", "KAL31 root 350 D800 net.out\nLOADER KOBJLD3 -imD8000 -cr0\n");
}

} // namespace kaldran::test
