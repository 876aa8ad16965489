// A small C program in two source files, for looking at in the debugger's windows.
#pragma once

#include "tests/support/scratch_folder.h"

namespace kaldran::test {

// Writes sample.out, main.c, twice.c and an init.cmd that sets the stack. It starts in main(), at 809800h:
//
//     main.c, 60 lines                     twice.c, 4 lines, the last without a newline
//     10  int main()                       1  int twice(int n)
//     11  {                                2  {
//     12      total = 21;                  3      return n + n;
//     13      total = twice(total);        4  }
//     50      for (;;) ++count;
//     51  }
//
// The other lines of main.c read "// line N". `total` is at 809C00h, followed by `count` and by `pair`, a structure.
void write_sample_program(const ScratchFolder& folder);

} // namespace kaldran::test
