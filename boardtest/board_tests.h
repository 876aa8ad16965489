// The two board tests and the monitor. Each takes no arguments and gives its exit value.
#pragma once

#include "platform/bus.h"

namespace kaldran::boardtest {

// KHOSTTEST and KSRAMTEST: 0 when every check has passed, 1 after a failed one, K3X_E_NOT_OPEN without a board.
int hit_main(Bus& bus);
int srt_main(Bus& bus);

// KRTXMON: always 0.
int rtx_main(Bus& bus);

} // namespace kaldran::boardtest
