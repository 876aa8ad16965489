// Reads source files line by line, with at most five files open and four blocks of their text in memory.
#pragma once

#include "debugger/program/symbols/symbols.h"

#include <optional>
#include <string>

namespace kaldran::debugger {

enum class SourceSizes {
    Any,
    Limited, // a file of more than 409,600 bytes is refused
};

void src_cache_init(SourceSizes sizes);

// Makes the file ready, reading it afresh if it has changed on disk. A failure is reported and sets `not_found`.
[[nodiscard]] bool src_open(SourceFile& file);

// Closes one file, or all of them. A record must be closed before it is freed.
void src_close(const SourceFile* file);

// Lines count from 1. False when the line does not exist.
[[nodiscard]] bool src_seek_line(SourceFile& file, long line);

// `width` columns of the current line, with tabs expanded and blanks for padding, and moves on to the next line.
// Nothing at the end of the file.
std::optional<std::string> src_read_line(SourceFile& file, int start_column, int width);

// The number of newline characters; 0 when the file cannot be read.
long src_line_count(SourceFile& file);

// The number of the line after the last newline; -1 when the file cannot be read.
long src_last_line(SourceFile& file);

} // namespace kaldran::debugger
