// The boards of the K3X-API as a loader sees them: the KALDRAN-31, -33, -31Z and -31M.
#pragma once

#include "boards/access/k3x.h"
#include "loaders/loader_board.h"

namespace kaldran::loaders {

class K3xLoaderBoard final : public LoaderBoard {
public:
    explicit K3xLoaderBoard(Bus& bus) : api_(bus) {}

    LoadRules option_rules() override;
    std::optional<std::string> error_line(int status) const override;

    // Also prints the line that introduces the board.
    void open(Port io_base) override;

    // Puts back the page and the flag selector that it has found, and leaves no lock and no SB error.
    void leave() override;

    std::string report(const WindowUse& window) const override;

    const boards::HostInterface& host() const override { return api_; }
    ResetBits reset_bits() const override { return {kControlRun, kControlRun}; }
    std::span<const SbArea> sb_areas() const override { return k3x_sb_areas(api_); }
    std::uint16_t smp_segment() const override { return k3x_smp_segment(api_); }
    boards::BoardStatus set_smp_segment(std::uint16_t segment) override { return k3x_set_smp_segment(api_, segment); }
    boards::BoardResult<bool> sb_error() override { return k3x_sb_error(api_); }
    boards::BoardStatus clear_sb_error() override { return k3x_clear_sb_error(api_); }

    boards::K3xBoardType type() const { return k3x_board_type(api_); }

private:
    boards::K3xApiState api_;
    std::uint16_t found_page_ = 0;
    std::uint8_t found_selector_ = 0;
};

} // namespace kaldran::loaders
