// A DSP program that writes a megabyte to a host file through C I/O, a kilobyte at a time.

#include "platform/format.h"
#include "tests/benchmarks/timed_command.h"
#include "tests/support/dsp/test_program.h"

namespace kaldran::test {
namespace {

constexpr int kRequests = 1024;
constexpr int kRequestBytes = 1024;

// RC is 7, so the block repeat copies eight words from open_out into __CIOBUF_. C$$IO$$ only
// returns: the debugger serves a request when the processor reaches that label. Each turn puts the
// three header words back before its call, while R5 counts down from 1024. No answer is ever read,
// so the write names file 3 just as the open did.
constexpr std::string_view kWriter = R"(
OPEN    .set    240
WRITE   .set    243

        .text   100h
start:  LDI     stack,SP
        LDI     0,DP
        LDI     open_out,AR0
        LDI     __CIOBUF_,AR1
        LDI     7,RC
        RPTB    copied
        LDI     *AR0++,R0
copied: STI     R0,*AR1++
        CALL    C$$IO$$
        LDI     @requests,R5
again:  LDI     @write_out,R0
        STI     R0,@__CIOBUF_
        LDI     WRITE,R0
        STI     R0,@__CIOBUF_+1
        LDI     @write_out+1,R0
        STI     R0,@__CIOBUF_+2
        CALL    C$$IO$$
        SUBI    1,R5
        BNZ     again
C$$EXIT: BR     $
C$$IO$$: RETS

        .data
open_out:       .word   8, OPEN, 3 | 8601h << 16, 0
                .packed "out.bin"
requests:       .word   %d
write_out:      .word   %d, 3 | %d << 16

        .bss    1000h
__CIOBUF_:      .space  4+%d
stack:          .space  16

        .entry  start
        .global C$$EXIT, C$$IO$$, __CIOBUF_
)";

void write_megabyte(benchmark::State& state)
{
    Workbench bench;
    bench.write("init.cmd", "map off\n");
    // The last figure is in words: 1024 bytes are 256, so with its four header words the buffer
    // takes 260.
    const std::string source = pc_format(kWriter, kRequests, kRequestBytes, kRequestBytes, kRequestBytes / 4);
    bench.write("writer.out", assemble(source).coff());
    const std::string script = "dlog run.log\nrun\n? pc\nquit\n";
    for ([[maybe_unused]] auto pass : state) {
        // Only the size is compared, since the program sends whatever its buffer holds.
        if (bench.run({"quodb", "-o", "writer"}, script).status != 0 ||
            bench.read("out.bin").size() != std::size_t{kRequests} * kRequestBytes) {
            state.SkipWithError(("the program did not write its megabyte: " + bench.read("run.log")).c_str());
            break;
        }
    }
    // The 64-bit pass count comes first, so 2048 passes do not overflow an int.
    state.SetBytesProcessed(state.iterations() * kRequests * kRequestBytes);
}

BENCHMARK(write_megabyte)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kaldran::test
