/*
 * Writes a small program to debug: an object file assembled from the text below, the two C sources
 * that its line information names, and a start-up script. When run, main sets total to 21, has
 * twice double it to 42, and then counts in an endless loop. The line numbers in the assembly must
 * stay in step with the C texts.
 */
#include "tests/support/dsp/sample_program.h"

#include "tests/support/dsp/test_program.h"

#include <map>

namespace kaldran::test {
namespace {

// The stack grows upwards, so once AR3 is saved and set, *-AR3(1) is the return address and
// *-AR3(2) the argument. twice drops two words, the saved AR3 and the return address; main drops
// the argument itself.
constexpr std::string_view kAssembly = R"(
        .text   809800h
        .file   "main.c"
        .struct point
        .member int x
        .member float y
        .endtype
        .func   int main(), 10
        .frame  0
_main:  PUSH    AR3
        LDI     SP,AR3
        .line   12
        LDP     _total
        LDI     21,R0
        STI     R0,@_total
        .line   13
        PUSH    R0
        CALL    _twice
        SUBI    1,SP
        STI     R0,@_total
        .line   50
again:  LDI     @_count,R0
        ADDI    1,R0
        STI     R0,@_count
        BR      again
        .endfunc 51
        .extern int total
        .extern int count
        .extern struct point pair

        .org    809880h
        .file   "twice.c"
        .func   int twice(), 1
        .frame  0
        .arg    int n, -2
_twice: PUSH    AR3
        LDI     SP,AR3
        .line   3
        LDI     *-AR3(2),R0
        ADDI    R0,R0
        .line   4
        LDI     *-AR3(1),R1
        LDI     *AR3,AR3
        SUBI    2,SP
        BU      R1
        .endfunc 4

        .data   809C00h
_total: .word   0
_count: .word   0
_pair:  .word   7
        .float  1.5
        .entry  _main
)";

std::string main_source()
{
    const std::map<int, std::string> code = {
        {10, "int main()"},          {11, "{"}, {12, "\ttotal = 21;"}, {13, "\ttotal = twice(total);"},
        {50, "\tfor (;;) ++count;"}, {51, "}"},
    };
    std::string text;
    // Lines without code get a numbered filler, which keeps each statement on the line that the
    // assembly gives it.
    for (int line = 1; line <= 60; ++line)
        text += (code.contains(line) ? code.at(line) : "// line " + std::to_string(line)) + "\n";
    return text;
}

} // namespace

void write_sample_program(const ScratchFolder& folder)
{
    folder.write("sample.out", assemble(kAssembly).coff());
    folder.write("main.c", main_source());
    folder.write("twice.c", "int twice(int n)\n{\n\treturn n + n;\n}");
    // The stack starts above the data at 809C00h. main saves AR3 first, so the outermost saved
    // frame pointer is 0.
    folder.write("init.cmd", "map off\neval SP = 0x809d00\neval AR3 = 0\n");
}

} // namespace kaldran::test
