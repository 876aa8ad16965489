// The four control centres. Each gives its exit value: 255 after the usage or an error, else the last value read.
#pragma once

#include "platform/bus.h"
#include "platform/program.h"

namespace kaldran::boards {

// KPAN30 and KPAN30A, for the two revisions of the KALDRAN-30.
int cc30_main(Bus& bus, const Arguments& arguments);
int cc30a_main(Bus& bus, const Arguments& arguments);

// KPAN32, for the KALDRAN-32L.
int cc32_main(Bus& bus, const Arguments& arguments);

// KPAN3, for the KALDRAN-31, -33, -31Z and -31M.
int cc3x_main(Bus& bus, const Arguments& arguments);

} // namespace kaldran::boards
