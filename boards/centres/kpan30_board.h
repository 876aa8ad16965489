// A KALDRAN-30 as KPAN30 and KPAN30A see it, and what tells the two programs apart.
#pragma once

#include "boards/access/k30_state_files.h"
#include "boards/centres/centre.h"

namespace kaldran::boards {

struct Kpan30Build {
    CentreProfile profile;
    K30Revision revision;
    std::string_view program_name;
    std::string_view emuctl_name;
    std::string_view external_dsp; // what the pod can be plugged into
    std::string_view onboard_dsp_in_usage;
};

struct Kpan30Board final : CentreBoard {
    const Kpan30Build& build;
    K30BoardState state;
    IcFile ic_file;
    CrFile cr_file;
    bool config_loaded = false;
    bool default_dpram = false; // the run has switched the window on for its own use

    Kpan30Board(const Kpan30Build& program, const Centre& centre, Bus& bus);

    const HostInterface& host() const override { return state; }
    void prepare() override;
    FlagName flag_name(std::uint8_t selector) override;
    std::uint8_t sys_status() override;
    void signal(HostSignal signal) override;
    std::uint16_t smp_segment() override;
    void set_smp_segment(std::uint16_t segment) override;
    unsigned smp_windows() const override { return state.smp_count; }
    FarPointer map_sb(ByteAddress address, unsigned window) override;
};

// Reads both windows back from the board.
[[nodiscard]] BoardStatus cc30_read_windows(K30BoardState& state);

// The windows and then the configuration, once in a run.
[[nodiscard]] BoardStatus cc30_load_ic_file(Kpan30Board& board);

} // namespace kaldran::boards
