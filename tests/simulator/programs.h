// DSP programs for the simulator's tests and benchmarks. Each begins at word 0 with its vectors.
#pragma once

#include "platform/bus.h"
#include "tests/support/dsp/test_program.h"
#include "tests/support/machine/test_machine.h"
#include "tests/support/scratch_folder.h"

namespace kaldran::test {

// A source that stands for one of the files in dsp/.
inline std::string simulator_program(std::string_view name)
{
    return " .include \"" + source_path("tests/simulator/dsp/") + std::string(name) + "\"\n";
}

inline void load_dsp_program(TestMachine& machine, std::string_view source)
{
    machine.poke(WordAddress(0), assemble(source).words);
}

// Through a window that shows page 0.
inline void write_dsp_program(Bus& bus, AdapterAddress window, std::string_view source)
{
    for (const std::uint32_t word : assemble(source).words) {
        bus.write32(window, word);
        window = window + kBytesPerWord;
    }
}

} // namespace kaldran::test
