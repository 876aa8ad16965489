// A program as one run of words, for a host program to carry and to copy into DSP memory.
#pragma once

#include "tools/assembler/assembler.h"

#include <string_view>

namespace kaldran::tools {

struct Image {
    WordAddress origin;
    std::vector<std::uint32_t> words;
};

// From the lowest to the highest word that has contents, with zeros in the gaps. A .cinit table is not applied.
Image make_image(const AssembledProgram& program);

// A C++ header that defines kOrigin, kEntry, kWords and the global symbols in the namespace kaldran::dsp::<name>.
std::string image_header(const AssembledProgram& program, std::string_view name);

} // namespace kaldran::tools
