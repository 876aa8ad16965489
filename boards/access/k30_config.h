// Loading a configuration into the KALDRAN-30's programmable ISA interface.
#pragma once

#include "boards/access/k30.h"

#include <string_view>

namespace kaldran::boards {

// Switches the SMP window off and shifts the image in; ESC stops it and other keys are dropped. A failure leaves the
// board unconfigured and the selector changed.
[[nodiscard]] BoardStatus k30_configure_isa_if(K30BoardState& board, int number);

// Its two halves. Both leave FLAG_ICFG_CTRL selected.
[[nodiscard]] BoardStatus k30_icfg_reset(const K30BoardState& board);
[[nodiscard]] BoardStatus k30_icfg_send_bit(K30BoardState& board, bool bit);

// One test with two names for its failure: BRD_E_NO_CONFIG and ICFG_E_NOT_DONE.
[[nodiscard]] BoardStatus k30_check_configured(const K30BoardState& board);
[[nodiscard]] BoardStatus k30_check_config_done(const K30BoardState& board);

// Gives the state a configuration's number and windows; any number that is not a configuration's means none.
void k30_adopt_config(K30BoardState& board, int number);

std::string_view k30_config_text(const K30BoardState& board);

} // namespace kaldran::boards
