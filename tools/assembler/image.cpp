/*
 * Flattens the assembled sections into one block of words and prints that block as a C++ header.
 * make_image sorts the sections by load address and appends them in that order; image_header calls
 * it and writes the result out with the entry point and the global symbols. Both only read the
 * program.
 */
#include "tools/assembler/image.h"

#include "platform/format.h"

namespace kaldran::tools {
namespace {

using namespace debugger;

bool has_contents(const CoffOutputSection& section)
{
    return !section.words.empty() &&
           !(section.header.flags & (kCoffSectionCopy | kCoffSectionDummy | kCoffSectionNoLoad));
}

} // namespace

Image make_image(const AssembledProgram& program)
{
    // The loop below only appends, so it needs the sections in ascending order of address,
    // whatever their order in the source.
    std::map<WordAddress, const CoffOutputSection*> by_address;
    for (const CoffOutputSection& section : program.coff.sections)
        if (has_contents(section))
            by_address[section.header.load_address] = &section;

    // Without contents the entry point serves as origin and the words stay empty.
    Image image{by_address.empty() ? program.entry : by_address.begin()->first};
    for (const auto& [address, section] : by_address) {
        // Fills the gap with zeros: with origin 0x100, four words so far and a section at 0x108,
        // the size goes from 4 to 8. Sections must not overlap, since a smaller size would cut off
        // words already copied.
        image.words.resize(address - image.origin);
        image.words.insert(image.words.end(), section->words.begin(), section->words.end());
    }
    return image;
}

std::string image_header(const AssembledProgram& program, std::string_view name)
{
    constexpr std::size_t kWordsPerLine = 8;
    const Image image = make_image(program);

    std::string text =
        "// Made by dspasm from DSP assembly source.\n#pragma once\n\n#include \"hardware/address.h\"\n\n"
        "#include <array>\n#include <cstdint>\n\n";
    text += pc_format("namespace kaldran::dsp::%s {\n\n", name);
    text += pc_format("constexpr WordAddress kOrigin{0x%lX};\n", image.origin);
    text += pc_format("constexpr WordAddress kEntry{0x%lX};\n\n", program.entry);
    for (const std::string& global : program.globals)
        text += pc_format("constexpr std::uint32_t %s = 0x%lX;\n", global, program.symbols.at(global));

    text += pc_format("\ninline constexpr std::array<std::uint32_t, %ld> kWords = {", image.words.size());
    // Indexes 0, 8, 16 and so on begin a new line. The comma after the last word is valid in a C++
    // initializer.
    for (std::size_t index = 0; index < image.words.size(); ++index)
        text += pc_format("%s0x%08lX,", index % kWordsPerLine == 0 ? "\n    " : " ", image.words[index]);
    return text + "\n};\n\n}\n";
}

} // namespace kaldran::tools
