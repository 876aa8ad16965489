// The three section-file tools. Each returns its exit status, and changes a file completely or not at all.
#pragma once

#include "platform/program.h"

namespace kaldran::sectfile {

// RAWCONV: a binary file becomes one section.
int raw_main(const Arguments& arguments);

// HEXCONV: an Intel HEX-32 file becomes W32 sections.
int hex_main(const Arguments& arguments);

// SECTEDIT: lists a file's sections, or deletes one.
int sectedit_main(const Arguments& arguments);

} // namespace kaldran::sectfile
