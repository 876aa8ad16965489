// COFF files through KOBJLD3.
#include "loaders/loaders.h"
#include "tests/fuzz/harness/fuzz_target.h"
#include "tests/support/dsp/test_program.h"
#include "tests/support/machine/test_machine.h"
#include "tests/support/scratch_folder.h"

namespace kaldran::test {
namespace {

// The two words of .data take 809FFEh and 809FFFh, so they end just below 80A000h.
constexpr std::string_view kOnChipProgram = R"(
        .sect   ".vectors", 0
        .word   start
        .text   809800h
start:  BR      start
        .data   809FFEh
        .word   1, 2
        .bss    1000h
        .space  4
        .entry  start
)";

} // namespace

FuzzSetup fuzz_setup()
{
    // The braces follow the order of FuzzSetup: first the seeds, then the dictionary, here section
    // names.
    return {{contents_of(build_path("examples/demo.out")), std::string(text_of(assemble(kOnChipProgram).coff())),
             contents_of(build_path("tests/support/dsp/demo_swapped.out"))},
            {".cinit", ".bss", ".text"}};
}

void fuzz_one(ByteView input)
{
    static TestMachine machine;
    write_file("input.out", input);
    // Each option loads the same file onto the same board. The results are dropped, since a file
    // that is refused is no finding.
    for (const char* option : {"-d", "-lr", "-lg"})
        loaders::ldc_main(machine.bus(), {"input", option});
}

} // namespace kaldran::test
