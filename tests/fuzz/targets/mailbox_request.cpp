// A DSP program's requests for NETHOST's basic services and its file service.
#include "nethost/hstdio.h"
#include "tests/fuzz/harness/mailbox_session.h"

namespace kaldran::test {

using namespace nethost;
using namespace std::string_literals;

FuzzSetup fuzz_setup()
{
    constexpr int kFirstHandle = 4;
    // The `s` suffix keeps the embedded zeros, where a plain literal would end at the first. The
    // name and its three zeros take 12 bytes, so the mode starts on a multiple of four.
    const std::string names = "lines.txt\0\0\0r+\0"s;
    const std::string open = mailbox_request(SRV_STDIO, SIO_FOPEN, names);

    FuzzSetup setup = mailbox_setup();
    for (std::uint8_t service = SRV_ECHO; service <= SRV_SYSTEM; ++service)
        setup.seeds.push_back(mailbox_request(Service{service}, 1, "PATH\0"s));
    setup.seeds.push_back(mailbox_request(SRV_USER, 0));
    for (std::uint8_t operation = SIO_FCLOSE; operation <= SIO_STAT; ++operation) {
        // Each operation is tried on the handle that the open request is expected to return, and
        // then with names in place of the handle.
        setup.seeds.push_back(open + mailbox_request(SRV_STDIO, operation, packed({kFirstHandle, 2}) + names) +
                              mailbox_request(SRV_STDIO, operation, names));
    }
    setup.dictionary = {"wb", "a+t", "wx", "..", "C:", "\\"};
    return setup;
}

void fuzz_one(ByteView input)
{
    serve_requests(input, Graphics::Without);
}

} // namespace kaldran::test
