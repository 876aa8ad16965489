// The KALDRAN-30 as a loader sees it. The size of its window comes from the state file that KPAN30 writes.
#pragma once

#include "boards/access/k30.h"
#include "loaders/loader_board.h"

namespace kaldran::loaders {

class K30LoaderBoard final : public LoaderBoard {
public:
    // The prefix begins the texts of the board module's failures.
    K30LoaderBoard(Bus& bus, const K30Revision& revision, std::string_view layer_prefix);

    LoadRules option_rules() override;
    std::optional<std::string> error_line(int status) const override;
    void open(Port io_base) override;
    void probe() override;
    boards::BoardStatus set_smp_segment(std::uint16_t segment) override;
    std::string report(const WindowUse& window) const override;

    const boards::HostInterface& host() const override { return state_; }
    ResetBits reset_bits() const override { return {CTL_RESET, CTL_RESET}; }
    std::span<const SbArea> sb_areas() const override { return kK30SbAreas; }
    std::uint32_t window_size() const override { return state_.smp_size; }
    std::uint16_t smp_segment() const override { return state_.smp_segment; }
    boards::BoardResult<bool> sb_error() override { return k30_sb_error(state_); }
    boards::BoardStatus clear_sb_error() override { return k30_clear_sb_error(state_); }

private:
    boards::K30BoardState state_;
    std::string_view layer_prefix_;
    std::string state_folder_; // from -icf, else empty for the default
};

} // namespace kaldran::loaders
