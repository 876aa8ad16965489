// The line with which each control centre reports a status; it is empty for success.
#pragma once

#include <string>

namespace kaldran::boards {

std::string cc30_error_text(int status);
std::string cc32_error_text(int status);
std::string cc3x_error_text(int status);

} // namespace kaldran::boards
