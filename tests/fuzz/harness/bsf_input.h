// BSF files for the targets that read them.
#pragma once

#include "tests/fuzz/harness/fuzz_target.h"

namespace kaldran::test {

Texts bsf_seeds();

// The input with its length and its checksums put right, which chance would seldom do. An input that begins with a
// byte other than 0 stays as it is.
Bytes bsf_file_from(ByteView input);

} // namespace kaldran::test
