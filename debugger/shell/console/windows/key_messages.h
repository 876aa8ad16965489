// From the window's keyboard messages to the console's keys.
#pragma once

#include "debugger/shell/console/keys.h"
#include "platform/desktop/messages.h"

#include <optional>

namespace kaldran::debugger {

// The key that the message in hand stands for, with Ctrl and Shift as they are held; nothing for any other message.
std::optional<Key> con_key_of_message(const desktop::Message& message);

} // namespace kaldran::debugger
