/*
 * Formats the report's window line; a window switched on for the run and off again shows both
 * suffixes.
 */
#include "loaders/loader_board.h"

#include "platform/format.h"

namespace kaldran::loaders {

std::string ld_window_text(const WindowUse& window, Port io_base)
{
    return pc_format("SMP=%X:0000%s%s   I/O=%Xh\n\n", window.segment, window.switched_on ? "(default)" : "",
                     window.switched_off ? "/->OFF" : "", io_base);
}

} // namespace kaldran::loaders
