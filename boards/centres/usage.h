// The control centres' usage texts.
#pragma once

#include "boards/centres/pager.h"

#include <vector>

namespace kaldran::boards {

struct Kpan30Build;

std::vector<UsagePage> cc30_usage(const Kpan30Build& build);
std::vector<UsagePage> cc32_usage();
std::vector<UsagePage> cc3x_usage();

} // namespace kaldran::boards
