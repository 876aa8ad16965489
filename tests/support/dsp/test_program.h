// DSP programs that a test assembles from text. The language is that of docs/writing-dsp-programs.md.
#pragma once

#include "tools/assembler/image.h"

namespace kaldran::test {

// `origin` and `words` are the program as one run of memory, zeros in its gaps and without its .cinit values.
struct TestProgram : tools::Image {
    tools::AssembledProgram assembled;

    // A label or a constant. An unknown name throws.
    WordAddress operator[](const std::string& name) const { return WordAddress(assembled.symbols.at(name)); }

    // The bytes of an executable COFF file. Every loader of the kit reads the default layout.
    Bytes coff(debugger::CoffLayout layout = {debugger::CoffVersion::Coff0}) const;
};

// Code that names no section or address begins at `origin`. Errors throw, which fails the test with their text.
TestProgram assemble(std::string_view source, WordAddress origin = WordAddress(0));

} // namespace kaldran::test
