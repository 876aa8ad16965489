// KPAN30's options for the DPRAM: its window, its contents, its request words and its semaphores.
#pragma once

#include "boards/centres/kpan30_board.h"

namespace kaldran::boards {

// The rules refer to `requests`.
void cc30_add_dpram_options(Rules& rules, Requests& requests, const K30Revision& revision);

// -id, -idXXXXX and -idsXXXXX.
void cc30_show_dpram(Centre& centre, K30BoardState& state);
void cc30_set_dpram(Centre& centre, K30BoardState& state);

// -dmw, -dmd, -drh, -drm and -ds, through a window that is switched on for them if need be. Each ends its own group.
void cc30_dpram_actions(Centre& centre, Kpan30Board& board);

// For -id0, or after that window. True if it has switched the window off.
bool cc30_dpram_off(Centre& centre, Kpan30Board& board);

} // namespace kaldran::boards
