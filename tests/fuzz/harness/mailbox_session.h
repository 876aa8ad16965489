// NETHOST's server, with an input in the place of the DSP program.
#pragma once

#include "nethost/mailbox.h"
#include "tests/fuzz/harness/fuzz_target.h"

#include <optional>

namespace kaldran::test {

// The files, and the start that switches the board's window on.
FuzzSetup mailbox_setup();

// One request of an input: word 0, and as many further words as that asks for.
std::string mailbox_request(nethost::Service service, std::uint8_t sub_code, std::string payload = {});

// 16-bit arguments, side by side or each in a word.
std::string packed(std::initializer_list<int> values);
std::string slots(std::initializer_list<int> values);

// Posts the requests one by one to a new server. Graphics requests are left out unless they are wanted: they are slow.
enum class Graphics { Without, With };
void serve_requests(ByteView input, Graphics graphics);

} // namespace kaldran::test
