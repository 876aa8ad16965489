// The keyboard, for the Ctrl-C prompt and the key services.
#pragma once

#include <cstdint>

namespace kaldran::nethost {

// The PC's console needs no setting up. These three do nothing and return 0.
int InitTerm();
int ResetTerm();
int GetKey();

// Takes a waiting key without echo: its character, or an extended key's scan code in the high byte. 0 when none waits.
std::int16_t PollKey();

} // namespace kaldran::nethost
