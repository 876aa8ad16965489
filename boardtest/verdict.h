// How the two board tests end.
#pragma once

#include "boards/access/k3x.h"

namespace kaldran::boardtest {

enum class Verdict { Passed = 0, Failed = 1 };

// Leaves an open board at page 0 without an SB error. The exit value is the failure to do so, or else the verdict.
inline int end_board_test(boards::K3xApiState& api, Verdict verdict)
{
    if (k3x_board_type(api) != boards::K3X_TYPE_NONE)
        api.out16(PORT_SBPM0, 0);
    const boards::BoardStatus cleared = k3x_clear_sb_error(api);
    return ok(cleared) ? static_cast<int>(verdict) : cleared;
}

} // namespace kaldran::boardtest
