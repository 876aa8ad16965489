/*
 * Plays the DSP program's part in the mailbox, against NETHOST's server and one test board that
 * all runs share. The start has to come before any requests are served, as it loads the program
 * and makes the board ready. Serving takes requests off the input word by word, puts each in the
 * mailbox, raises the flag and lets the server answer. The builders make seeds in that same
 * layout.
 */
#include "tests/fuzz/harness/mailbox_session.h"

#include "loaders/loaders.h"
#include "nethost/host.h"
#include "nethost/serve.h"
#include "tests/support/machine/test_machine.h"
#include "tests/support/scratch_folder.h"

#include <cstdlib>

namespace kaldran::test {
namespace {

using namespace nethost;

TestMachine& machine()
{
    static TestMachine board;
    return board;
}

void start()
{
    setenv("BGIPATH", ".", 1);
    fuzz_require(loaders::ldc_main(machine().bus(), {"hello", "-imD8000"}) == 0 &&
                     nethost_main(machine().bus(), {"-r", "hello"}) == 0,
                 "the board is ready");
}

} // namespace

FuzzSetup mailbox_setup()
{
    FuzzSetup setup{.files = {{"lines.txt", "one\r\ntwo\nthree"}}, .start = start};
    for (const std::string name : {"hello.out", "hello.nli"})
        setup.files[name] = contents_of(build_path("examples/" + name));
    return setup;
}

std::string mailbox_request(Service service, std::uint8_t sub_code, std::string payload)
{
    // Rounds up, so that a payload ending within a word is filled with zero bytes.
    const std::size_t words = (payload.size() + kBytesPerWord - 1) / kBytesPerWord;
    payload.resize(words * kBytesPerWord);
    // The count includes word 0, so an empty payload gives 1.
    return std::string(text_of(Bytes{static_cast<std::uint8_t>(words + 1), 0, service, sub_code})) + payload;
}

std::string packed(std::initializer_list<int> values)
{
    Bytes bytes;
    for (const int value : values)
        append_le16(bytes, static_cast<std::uint16_t>(value));
    return std::string(text_of(bytes));
}

std::string slots(std::initializer_list<int> values)
{
    std::string text;
    // slots({1, 2}) gives 01 00 00 00 02 00 00 00, where packed({1, 2}) gives 01 00 02 00.
    for (const int value : values)
        text += packed({value, 0});
    return text;
}

void serve_requests(ByteView input, Graphics graphics)
{
    BoardLink link{.bus = machine().bus()};
    Server server{.link = link, .Argv = {"hello", std::string(kMailboxBytes, 'x')}};
    std::uint32_t flag = 0;
    for (InputReader reader(input); !reader.empty() && !server.exitflag;) {
        HostRequest request;
        request.set_word(0, reader.word());
        machine().poke(MBX_DATA, request.word(0));
        // The limit keeps a request that claims more words than the mailbox has from writing past
        // its end.
        for (std::uint32_t index = 1; index < std::min(request.word_count(), kMailboxWords); ++index)
            machine().poke(MBX_DATA + index, reader.word());
        // The request's words have been taken by now, so the reader stands at the next one.
        if (request.service() == SRV_GRAPHICS && graphics == Graphics::Without)
            continue;
        machine().poke(MBX_FLAG, ++flag);
        serve_net(server);
        fuzz_require(link.last_flag == flag && machine().peek(MBX_FLAG) == flag, "the reply stays in the mailbox");
    }
}

} // namespace kaldran::test
