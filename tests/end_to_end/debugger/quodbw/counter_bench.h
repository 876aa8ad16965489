// QUODBW with a program of four instructions, "counter.out", that leaves 3 in R0 and then stays at "done".
#pragma once

#include "tests/support/debugger/debugger_bench.h"
#include "tests/support/dsp/test_program.h"

namespace kaldran::test {

struct CounterBench : DebuggerBench {
    CounterBench()
    {
        debugger = {"quodbw", "counter"};
        start_up = "map off\n";
        write("init.cmd", start_up);
        write("counter.out", assemble(kSource, WordAddress(0x100)).coff());
    }

    static constexpr std::string_view kSource = R"(
        .global start, add, done
start:  LDI  1,R0
add:    ADDI 2,R0
        NOP
done:   BR   done
)";
};

} // namespace kaldran::test
