// The actions that only KPAN30 has, apart from those for the DPRAM.
#pragma once

#include "boards/centres/kpan30_board.h"

namespace kaldran::boards {

// -ic and -icX. Either leaves the configuration's number as the exit value.
void cc30_show_config(Centre& centre, Kpan30Board& board);
void cc30_set_config(Centre& centre, Kpan30Board& board);

// -cr0, -cr1, -cre and -crs.
void cc30_set_reset(Centre& centre, Kpan30Board& board);

// -ei, -ex and -er.
void cc30_emuctl_connect(Centre& centre, const Kpan30Board& board);
void cc30_emuctl_reset(Centre& centre, const Kpan30Board& board);

// -ba, -ba0, -ba1, -bal, -ba0l and -ba1l.
void cc30_mapper_actions(Centre& centre, Kpan30Board& board);

} // namespace kaldran::boards
