// The six program loaders. Each gives its exit value: 0 after a load, 1 after the usage or an error.
#pragma once

#include "platform/bus.h"
#include "platform/program.h"

namespace kaldran::loaders {

// KLOAD30 and KLOAD30A, for the two revisions of the KALDRAN-30.
int ld30_main(Bus& bus, const Arguments& arguments);
int ld30a_main(Bus& bus, const Arguments& arguments);

// KLOAD3, for the KALDRAN-31, -33, -31Z and -31M.
int ld3_main(Bus& bus, const Arguments& arguments);

// KLOAD32, for the KALDRAN-32L, and KLOAD3Z, for the KALDRAN-31Z and -30Z.
int ld32_main(Bus& bus, const Arguments& arguments);
int ld3z_main(Bus& bus, const Arguments& arguments);

// KOBJLD3, which loads COFF files into the boards of KLOAD3.
int ldc_main(Bus& bus, const Arguments& arguments);

} // namespace kaldran::loaders
