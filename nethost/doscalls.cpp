#include "nethost/doscalls.h"

namespace kaldran::nethost {

void DosCalls() {}

} // namespace kaldran::nethost
