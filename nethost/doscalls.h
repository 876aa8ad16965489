// The DOS-call service.
#pragma once

namespace kaldran::nethost {

// It has no operations: every request gets the preset reply.
void DosCalls();

} // namespace kaldran::nethost
