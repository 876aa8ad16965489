// QUODBW's console: the text screen painted into one window, whose messages become keys and mouse states.
#pragma once

#include "debugger/shell/console/console.h"
#include "platform/desktop/messages.h"

namespace kaldran::debugger {

// Its screen has any size up to 60 rows by 132 columns. Opening it takes -font and -@ from the debugger's options.
const ConsoleBackEnd& windows_console();

// Comes before con_open.
[[nodiscard]] bool con_register_class();

void MAINWNDPROC(const desktop::Message& message);

} // namespace kaldran::debugger
