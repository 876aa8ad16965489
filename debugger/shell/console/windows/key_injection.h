// VELDRIN.DLL, through which another tool types into the debugger.
#pragma once

#include "debugger/shell/console/keys.h"

namespace kaldran::debugger {

// Loads the DLL and hands it con_inject_key. A missing DLL or entry is no error.
void con_hook();

// Tells a DLL that was started to stop.
void con_unhook();

// Adds a key to those that are waiting. The DLL may call it from a thread of its own.
void con_inject_key(Key key);

// The start-up script throws keys away as it looks for Esc, and the DLL cannot know when that is over. So its keys are
// held back until this is first called.
void con_release_injected_keys();

} // namespace kaldran::debugger
