// dspasm, as the functions of cmake/Dsp.cmake call it.
#pragma once

#include "platform/program.h"

namespace kaldran::tools {

int dspasm_main(const Arguments& arguments);

} // namespace kaldran::tools
