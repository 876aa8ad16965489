// The BSF file that a converter makes or appends to. Failures end the run with the converters' codes, and leave the
// disk as it was.
#pragma once

#include "platform/files.h"
#include "sectfile/bsf/bsf.h"

#include <string>

namespace kaldran::sectfile {

struct BsfOutput {
    std::string path;
    FileRewrite rewrite;
    BsfFileHeader header;
    bool appending = false; // to a file that was there
};

// `name` gets the default extension. It must not be the converter's `input` file.
BsfOutput bsf_open_output(std::string_view name, bool append, std::string_view input);

// Writes a section's header. The caller then writes its data to the rewrite's file.
void bsf_begin_section(BsfOutput& output, const BsfSectionHeader& section);

// Completes the file header and puts the file in its place.
void bsf_close_output(BsfOutput& output);

// The last two lines of a converter's summary.
void bsf_print_extent(const BsfOutput& output, std::uint32_t first_address, std::uint32_t last_address);

} // namespace kaldran::sectfile
