/*
 * Brackets a load: ld_take_board prepares the board, and ld_release_board or ld_abandon_board ends
 * the hold. What taking finds or changes is noted in the LoadSession, and release goes by those
 * notes when it puts the page register and the window back.
 */
#include "loaders/session.h"

#include "loaders/load_status.h"
#include "loaders/system_bus.h"

namespace kaldran::loaders {
namespace {

// By SbCycle.
constexpr std::uint8_t kCycleBits[] = {kCycleByte, kCycleHalfWord, kCycleWord};

void ld_set_smp_option(LoadSession& session)
{
    if (!session.options.smp_segment)
        return;
    require(session.board.set_smp_segment(*session.options.smp_segment));
    session.window.placed = true;
}

void ld_default_smp(LoadSession& session)
{
    // This runs after ld_set_smp_option, so a segment from the options stays. Only a window that
    // is still off gets the default, and switched_on then makes ld_restore_smp turn it off again.
    if (session.board.smp_segment() != 0)
        return;
    require(session.board.set_smp_segment(kDefaultSmpSegment));
    session.window.placed = true;
    session.window.switched_on = true;
}

void ld_restore_smp(LoadSession& session)
{
    if (!session.options.window_off_at_exit && !session.window.switched_on)
        return;
    require(session.board.set_smp_segment(0));
    session.window.switched_off = true;
}

// The new lock comes first, so that a DSP which the other one has held does not run in between.
void change_lock(const boards::HostInterface& host, std::uint8_t lock, std::uint8_t other)
{
    control_set(host, lock, lock);
    control_set(host, other, 0);
}

void hold_dsp(const LoaderBoard& board, const LoadOptions& options)
{
    if (options.mode == LOAD_GLOCK)
        change_lock(board.host(), CTL_GLOCK, CTL_LOCK);
    if (options.mode == LOAD_LOCK)
        change_lock(board.host(), CTL_LOCK, CTL_GLOCK);
    // A program that is to run at exit starts out of reset, so the DSP is reset in the lock modes
    // too.
    if (options.mode == LOAD_RESET || options.run_at_exit)
        ld_reset_dsp(board);
}

void write_back_saved_area(LoadSession& session)
{
    if (session.saved_area.empty())
        return;
    // The DSP must be stopped before the code at address 0 is overwritten.
    ld_reset_dsp(session.board);
    ld_far_copy(session.board, session.saved_area, ByteAddress(0));
}

} // namespace

void ld_take_board(LoadSession& session)
{
    LoaderBoard& board = session.board;
    board.open(session.options.io_base);
    ld_set_smp_option(session);
    ld_default_smp(session);
    session.window.segment = board.smp_segment();
    // Read before the load maps pages of its own, so that ld_release_board can write it back.
    session.found_page = board.host().in16(PORT_SBPM0);
    board.probe();

    // Set before the first CONTROL change, so that a failure in any later step already counts.
    session.board_touched = true;
    if (session.options.cycle)
        control_set(board.host(), CTL_CYCLE, kCycleBits[*session.options.cycle]);
    hold_dsp(board, session.options);
    require(board.clear_sb_error());
}

void ld_release_board(LoadSession& session)
{
    LoaderBoard& board = session.board;
    // This comes first because the copy goes through the window and the page register, which are
    // both put back below.
    write_back_saved_area(session);
    if (session.options.mode != LOAD_NORMAL)
        control_set(board.host(), CTL_GLOCK | CTL_LOCK, 0);
    if (session.options.run_at_exit) {
        ld_reset_dsp(board);
        ld_release_dsp(board);
    }
    control_set(board.host(), CTL_CYCLE, kCycleByte);
    board.host().out16(PORT_SBPM0, session.found_page);
    ld_restore_smp(session);
    board.leave();
}

void ld_abandon_board(LoadSession& session)
{
    LoaderBoard& board = session.board;
    ld_reset_dsp(board);
    control_set(board.host(), CTL_GLOCK | CTL_LOCK | CTL_CYCLE, 0);
    board.host().out16(PORT_SBPM0, 0);
    board.leave();
}

void ld_reset_dsp(const LoaderBoard& board)
{
    control_set(board.host(), board.reset_bits().driven, kControlReset);
}

void ld_release_dsp(const LoaderBoard& board)
{
    control_set(board.host(), board.reset_bits().driven, kControlRun);
}

} // namespace kaldran::loaders
