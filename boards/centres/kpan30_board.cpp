#include "boards/centres/kpan30_board.h"

#include "boards/centres/flag_actions.h"

namespace kaldran::boards {
namespace {

std::string state_folder(const std::string& asked)
{
    return asked.empty() ? k30_default_state_folder() : asked;
}

constexpr OwnFlag kKpan30Flags[] = {
    {FLAG_K31_STATUS, kK31StatusFlagName},
    {FLAG_DPRAM_BASE, "ISA DPRAM base address FLAG RG"},
};

FlagName cc30_flag_name(std::uint8_t selector)
{
    return cc_flag_name(selector, "KALDRAN-30", kKpan30Flags);
}

} // namespace

Kpan30Board::Kpan30Board(const Kpan30Build& program, const Centre& centre, Bus& bus)
    : build(program), state{{bus, cc_io_base(centre)}, program.revision},
      ic_file(k30_ic_file(state_folder(centre.requests.ic_folder), state.io_base)),
      cr_file(k30_cr_file(state_folder(centre.requests.cr_folder), state.io_base))
{
}

void Kpan30Board::prepare()
{
    cc_require(cc30_load_ic_file(*this));
}

FlagName Kpan30Board::flag_name(std::uint8_t selector)
{
    return cc30_flag_name(selector);
}

std::uint8_t Kpan30Board::sys_status()
{
    return cc_require(k30_sys_status(state));
}

void Kpan30Board::signal(HostSignal signal)
{
    cc_require(k30_signal(state, signal));
}

std::uint16_t Kpan30Board::smp_segment()
{
    cc_require(k30_read_smp_window(state));
    return state.smp_segment;
}

void Kpan30Board::set_smp_segment(std::uint16_t segment)
{
    cc_require(segment != 0 ? k30_set_smp_segment(state, segment) : k30_smp_off(state));
}

FarPointer Kpan30Board::map_sb(ByteAddress address, unsigned window)
{
    return cc_require(k30_load_sbpm(state, address, window));
}

BoardStatus cc30_read_windows(K30BoardState& state)
{
    const BoardStatus smp = k30_read_smp_window(state);
    return ok(smp) ? k30_read_dpram_window(state) : smp;
}

BoardStatus cc30_load_ic_file(Kpan30Board& board)
{
    if (board.config_loaded)
        return BRD_OK;
    if (const BoardStatus windows = cc30_read_windows(board.state); !ok(windows))
        return windows;
    const BoardStatus loaded = k30_load_config(board.state, board.ic_file);
    board.config_loaded = ok(loaded);
    return loaded;
}

} // namespace kaldran::boards
