// What a loader needs of a board, whichever board layer reaches it.
#pragma once

#include "boards/access/host_interface.h"
#include "loaders/options.h"

#include <string>

namespace kaldran::loaders {

// What a run has done with the SMP window.
struct WindowUse {
    std::uint16_t segment = 0; // where it lay during the load
    bool placed = false;       // the loader has put it there
    bool switched_on = false;  // at the default segment, because it was off
    bool switched_off = false;
};

// "SMP=D800:0000(default)/->OFF   I/O=350h", and the empty line that ends a report.
std::string ld_window_text(const WindowUse& window, Port io_base);

// The two uses of CONTROL's low bits.
struct ResetBits {
    std::uint8_t driven; // cleared for reset
    std::uint8_t shown;  // looked at for the report
};

class LoaderBoard {
public:
    virtual ~LoaderBoard() = default;

    // -im, -ip and any option of the board's own.
    virtual LoadRules option_rules() = 0;

    // The line for a failure whose text depends on the board; nothing for any other.
    virtual std::optional<std::string> error_line(int status) const = 0;

    // Finds the board and reads where its window lies, changing nothing. All that follows needs an open board.
    virtual void open(Port io_base) = 0;

    // For a board that is known only by what it does: checks, once its window is placed, that it is there.
    virtual void probe() {}

    virtual const boards::HostInterface& host() const = 0;
    virtual ResetBits reset_bits() const = 0;

    // The first is the board's RAM. A second one holds peripherals.
    virtual std::span<const SbArea> sb_areas() const = 0;

    virtual std::uint32_t window_size() const { return kSmpWindowSize; }

    // Segment 0 is a window that is off.
    virtual std::uint16_t smp_segment() const = 0;
    [[nodiscard]] virtual boards::BoardStatus set_smp_segment(std::uint16_t segment) = 0;

    virtual boards::BoardResult<bool> sb_error() = 0;
    [[nodiscard]] virtual boards::BoardStatus clear_sb_error() = 0;

    // The last that is done to the board, whether the load has succeeded or not.
    virtual void leave() {}

    // The lines that end the report.
    virtual std::string report(const WindowUse& window) const = 0;
};

} // namespace kaldran::loaders
