// The data view as text, for the PROFILE window and the saved files.
#pragma once

#include "debugger/views/profiler/data_view.h"

#include <string>

namespace kaldran::debugger {

std::string prof_format_header(ProfDataKind data);

// The letters of the area's level and kind, and a blank.
std::string prof_format_kind(const ProfileArea& area);

// Its label and its figures. A single counter is followed by its share and a bar of that character.
std::string prof_format_row(const ProfileArea& area, ProfDataKind data, char bar_character);

// F, R or L.
char prof_kind_letter(const ProfileArea& area);

} // namespace kaldran::debugger
