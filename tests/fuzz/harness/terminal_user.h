// An input as what a terminal sends. Three bytes that UTF-8 never uses stand for what bytes cannot say, or only at
// length: a pause, a mouse report and a change of size.
#pragma once

#include "tests/fuzz/harness/debugger_session.h"

namespace kaldran::test {

UserActions user_at_terminal(ByteView input);

// One seed a line. "<F5>" is a key; "<click 10 3>", "<right 10 3>", "<hold 10 3>" and "<free 10 3>" give a column and a
// row, and "<size 25 80>" rows and columns.
Texts terminal_seeds(std::string_view name);
Texts terminal_dictionary();

} // namespace kaldran::test
