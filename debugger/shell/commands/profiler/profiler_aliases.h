// The built-in aliases of profiler mode, which spell each operation as a short word.
#pragma once

namespace kaldran::debugger {

void prof_define_aliases();

} // namespace kaldran::debugger
