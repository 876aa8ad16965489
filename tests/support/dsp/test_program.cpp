/*
 * Assembles a test's source text into a memory image and, on request, COFF bytes.
 */
#include "tests/support/dsp/test_program.h"

#include <stdexcept>

namespace kaldran::test {

Bytes TestProgram::coff(debugger::CoffLayout layout) const
{
    debugger::CoffOutput output = assembled.coff;
    output.layout = layout;
    return debugger::coff_write(std::move(output));
}

TestProgram assemble(std::string_view source, WordAddress origin)
{
    const tools::SourceText sources[] = {{"source", std::string(source)}};
    tools::AssembledProgram program = tools::assemble(sources, {.origin = origin});

    std::string errors;
    for (const std::string& error : program.errors)
        errors += "\n" + error;
    if (!errors.empty())
        throw std::runtime_error(errors);
    // Braces evaluate from left to right, so make_image reads the program before it is moved from.
    // The order of the two must stay.
    return {tools::make_image(program), std::move(program)};
}

} // namespace kaldran::test
