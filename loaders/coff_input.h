// KOBJLD3's view of a COFF file: the headers of a little-endian executable, checked more strictly than a debugger does.
#pragma once

#include "debugger/program/coff/coff_format.h"
#include "platform/files.h"

#include <vector>

namespace kaldran::loaders {

struct CoffInput {
    File file;
    debugger::CoffVersion version;
    std::vector<debugger::CoffSectionHeader> sections;
};

// The raw data of every loadable section lie inside the file. Throws LoadFailure.
CoffInput ldc_read_coff(const std::string& name);

bool ldc_is_loadable(const debugger::CoffSectionHeader& section);

// Whether the section's raw data are an autoinitialisation table.
bool ldc_is_init_table(const debugger::CoffSectionHeader& section);

// The file's next bytes.
Bytes ldc_read_block(File& file, std::size_t count);

// "COFF0", "COFF1" or "COFF2".
std::string ldc_format_name(const CoffInput& input);

// The listing of option -d.
void ldc_print_directory(const CoffInput& input, std::string_view shown_name);

} // namespace kaldran::loaders
