// A loader's hold on the board, from setting up its window and CONTROL to handing it back.
#pragma once

#include "loaders/loader_board.h"
#include "platform/bytes.h"

namespace kaldran::loaders {

struct LoadSession {
    LoaderBoard& board;
    LoadOptions options{};

    bool board_touched = false; // from now on a failure leaves the DSP in reset
    bool sb_ram_passed = false;
    std::uint16_t found_page = 0;
    WindowUse window{};

    // While the DSP-side loader lies at the start of the RAM, this stands in for the bytes that belong there.
    Bytes saved_area{};
};

// Opens the board, switches its window on, probes the board and keeps the DSP out of the way as the load mode says.
void ld_take_board(LoadSession& session);

// After the last section: gives back the RAM that the DSP-side loader has borrowed, and leaves the DSP and the window
// as the options say.
void ld_release_board(LoadSession& session);

// After a failure: the DSP in reset, no locks, 8-bit cycles. Memory and the window stay as they are.
void ld_abandon_board(LoadSession& session);

void ld_reset_dsp(const LoaderBoard& board);
void ld_release_dsp(const LoaderBoard& board);

} // namespace kaldran::loaders
