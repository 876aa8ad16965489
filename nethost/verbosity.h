// The least verbosity level (-v raises it, -q lowers it) at which each kind of message shows. Errors always show.
#pragma once

namespace kaldran::nethost {

enum Verbosity : int { kShowBanner = -1, kShowProgress = 0, kShowSteps = 1, kShowMailbox = 3 };

} // namespace kaldran::nethost
