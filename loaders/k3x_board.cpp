/*
 * Fits the boards of the K3X-API to the loaders' board interface. open notes the page and flag
 * selector before a load can change them, and leave writes them back, so leave relies on an
 * earlier open that succeeded.
 */
#include "loaders/k3x_board.h"

#include "boards/tool/messages.h"
#include "loaders/error_texts.h"
#include "loaders/load_status.h"
#include "platform/screen.h"

namespace kaldran::loaders {

LoadRules K3xLoaderBoard::option_rules()
{
    return {
        {"-im", LoadOption::Window, boards::segment_value(kSmpSegments), {}},
        {"-ip", LoadOption::IoBase, boards::any_io_base_value(), {}},
    };
}

std::optional<std::string> K3xLoaderBoard::error_line(int status) const
{
    return ld3_board_error_line(status);
}

void K3xLoaderBoard::open(Port io_base)
{
    // A failed open throws here, before the two found values are read.
    put_text(require(tool_open_k3x(api_, io_base)));
    found_page_ = api_.in16(PORT_SBPM0);
    found_selector_ = api_.in8(PORT_FLAG_SELECT);
}

void K3xLoaderBoard::leave()
{
    api_.out16(PORT_SBPM0, found_page_);
    api_.out8(PORT_FLAG_SELECT, found_selector_);
    // Clears both lock bits, whichever mode the load used.
    control_set(api_, CTL_GLOCK | CTL_LOCK, 0);
    k3x_clear_sb_error(api_);
}

// These loaders name only a segment that they have set themselves.
std::string K3xLoaderBoard::report(const WindowUse& window) const
{
    return "ISA I/F  : " +
           ld_window_text(window.placed ? window : WindowUse{.switched_off = window.switched_off}, k3x_io_base(api_));
}

} // namespace kaldran::loaders
