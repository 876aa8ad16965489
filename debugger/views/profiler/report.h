// Saving the data view as a text file. The file is replaced completely or not at all, and the outcome is reported.
#pragma once

#include <string_view>

namespace kaldran::debugger {

void prof_save_current(std::string_view path);

// A table for each choice of column.
void prof_save_all(std::string_view path);

} // namespace kaldran::debugger
