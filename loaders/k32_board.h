// The boards of the KALDRAN-32L layer as a loader sees them: the KALDRAN-32L itself and the KALDRAN-3xZ family.
#pragma once

#include "boards/access/k32.h"
#include "loaders/loader_board.h"

namespace kaldran::loaders {

// Incomplete here, so whatever reads its fields has to be defined in the .cpp file.
struct K32Family;

extern const K32Family kFamily32L;
extern const K32Family kFamily3xZ;

// One object stands for one board, and the family given to the constructor fixes its behaviour for
// good.
class K32LoaderBoard final : public LoaderBoard {
public:
    K32LoaderBoard(Bus& bus, const K32Family& family) : state_{{bus}}, family_(family) {}

    LoadRules option_rules() override;
    std::optional<std::string> error_line(int status) const override;
    void open(Port io_base) override;
    ResetBits reset_bits() const override;
    std::span<const SbArea> sb_areas() const override;
    std::string report(const WindowUse& window) const override;

    const boards::HostInterface& host() const override { return state_; }
    // Returns the segment held in state_ without a port access, so open has to read the window
    // first.
    std::uint16_t smp_segment() const override { return state_.smp_segment; }
    boards::BoardStatus set_smp_segment(std::uint16_t segment) override { return k32_set_smp_segment(state_, segment); }
    boards::BoardResult<bool> sb_error() override { return k32_sb_error(state_); }
    boards::BoardStatus clear_sb_error() override { return k32_clear_sb_error(state_); }

private:
    boards::K32BoardState state_;
    // A reference, not a copy: the record must outlive the board, as the two constants above do.
    const K32Family& family_;
    // Filled by open and read by report.
    boards::DeviceId id_;
};

} // namespace kaldran::loaders
