// A server on a machine in memory, with the test in the part of the DSP program.
#pragma once

#include "nethost/serve.h"
#include "platform/folders.h"
#include "platform/format.h"
#include "tests/support/console_capture.h"
#include "tests/support/machine/faulty_bus.h"
#include "tests/support/machine/test_machine.h"
#include "tests/support/scratch_folder.h"

#include <gmock/gmock.h>

namespace kaldran::test {

using Words = std::vector<std::uint32_t>;

// The cast keeps a negative `low` from spilling into the upper half: halves(-1, 2) is 0x0002FFFF.
constexpr std::uint32_t halves(int low, int high = 0)
{
    return static_cast<std::uint16_t>(low) | static_cast<std::uint32_t>(high) << 16;
}

// Four bytes to a word, the last one filled up with zeros.
inline Words packed_bytes(std::string_view bytes)
{
    Words words((bytes.size() + 3) / 4);
    for (std::size_t index = 0; index < bytes.size(); ++index)
        words[index / 4] |= std::uint32_t{static_cast<std::uint8_t>(bytes[index])} << index % 4 * 8;
    return words;
}

// The closing zero counts as a byte, so "abc" takes one word and "open" takes two.
inline Words packed(std::string_view text)
{
    return packed_bytes(std::string(text) + '\0');
}

inline Words operator+(Words first, const Words& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// As the DSP program finds it in the mailbox.
struct Reply {
    int tag = 0;
    int result = 0;
    Words payload;

    std::string bytes() const
    {
        Bytes all;
        for (const std::uint32_t word : payload)
            append_le32(all, word);
        return std::string(text_of(all));
    }

    // Without a zero in the payload, find() gives npos and the whole payload is returned.
    std::string text() const { return bytes().substr(0, bytes().find('\0')); }
};

// Plays both sides of the mailbox: post() writes a request straight into the machine's memory,
// poll() lets the server look once through the bus, and reply() reads the answer from the same
// words.
class MailboxBench : public testing::Test {
protected:
    static constexpr int kTag = 0x5A;

    MailboxBench()
    {
        constexpr std::uint8_t kWindowAtD800 = 5;
        bus.out8(port_at(kDefaultIoBase, PORT_FLAG_SELECT), FLAG_SMP_BASE);
        bus.out8(port_at(kDefaultIoBase, PORT_FLAG_DATA), kWindowAtD800);
        EXPECT_TRUE(change_folder(folder.path()));
    }

    ~MailboxBench() override { EXPECT_TRUE(change_folder(first_folder_)); }

    // Runs `requests` with `input` as all of standard input, and adds what is printed to `out` and `err`.
    void at_console(std::string_view input, const std::function<void()>& requests)
    {
        // A test may wrap several requests in one at_console(). The poll() inside each ask() then
        // finds the capture running and must not start another.
        if (std::exchange(capturing_, true))
            return requests();
        const CapturedRun run = run_captured([&] { return requests(), 0; }, input);
        out += run.out;
        err += run.err;
        capturing_ = false;
    }

    void poll()
    {
        at_console("", [&] { serve_net(server); });
    }

    // The server acts on a change of the flag, not on its value, so the data goes in first and the
    // flag is raised by one.
    void post(const Words& request)
    {
        machine.poke(nethost::MBX_DATA, request);
        machine.poke(nethost::MBX_FLAG, machine.peek(nethost::MBX_FLAG) + 1);
    }

    // The head holds the word count in bits 0 to 7, itself included, the tag in bits 8 to 15 and
    // the signed result above. 0xFFFF0001 is thus a result of -1 with no payload.
    Reply reply() const
    {
        const std::uint32_t head = machine.peek(nethost::MBX_DATA);
        return {static_cast<std::uint8_t>(head >> 8), static_cast<std::int16_t>(head >> 16),
                machine.peek(nethost::MBX_DATA + 1, (head & 0xFF) - 1)};
    }

    Reply ask(int service, int sub_code = 0, const Words& arguments = {})
    {
        post(Words{halves(static_cast<int>(arguments.size() + 1) | kTag << 8, service | sub_code << 8)} + arguments);
        poll();
        return reply();
    }

    ScratchFolder folder; // the current one
    // Each of these four is built on the one before it, so their order must stay.
    TestMachine machine;
    FaultyBus bus{machine.bus()};
    nethost::BoardLink link{bus};
    nethost::Server server{link};
    std::string out;
    std::string err;

private:
    std::string first_folder_ = current_folder();
    bool capturing_ = false;
};

} // namespace kaldran::test
