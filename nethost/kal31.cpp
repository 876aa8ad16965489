/*
 * Reaches the root board through I/O ports and a memory window, and builds the reset, the loading
 * and the mailbox exchange on that. Every access takes the port base and the window segment from
 * the BoardLink, where reset_net stores the values of the description. H_get notices a request by
 * a change of MBX_FLAG and copies it from the mailbox; H_put writes the reply to the same place
 * and then rings the DSP. last_flag in the link connects one H_get with the next.
 */
#include "nethost/kal31.h"

#include "nethost/verbosity.h"
#include "platform/command.h"
#include "platform/files.h"
#include "platform/screen.h"

namespace kaldran::nethost {
namespace {

constexpr int kLoadFailed = 99;
constexpr std::uint32_t kHighHalf = 2;

AdapterAddress in_window(const BoardLink& link, WordAddress address)
{
    return segment_address(link.K31_SMP_SEGM, to_byte_address(address).value % kSmpWindowSize);
}

Port port_of(const BoardLink& link, BoardPorts port)
{
    return port_at(link.K31_IO_BASE, port);
}

void trace(const BoardLink& link, char direction, const Message& message)
{
    if (link.Mflag >= kShowMailbox)
        print("%c %08lx %08lx\n", direction, message.word(0), message.word(1));
}

// The flag has to be selected before its data is written. The selection goes back to 0 afterwards.
void ring_dsp(const BoardLink& link)
{
    link.bus.out8(port_of(link, PORT_FLAG_SELECT), FLAG_SYS_STATUS);
    link.bus.out8(port_of(link, PORT_FLAG_DATA), 0);
    link.bus.out8(port_of(link, PORT_FLAG_SELECT), 0);
}

} // namespace

// The two reads are not one step for the DSP. If it changes 0000FFFFh to 00010000h between them,
// the result is 0, which is neither value.
std::uint32_t Get_SB_Word_32(const BoardLink& link, WordAddress address)
{
    const AdapterAddress place = in_window(link, address);
    const std::uint32_t high = link.bus.read16(place + kHighHalf);
    return high << 16 | link.bus.read16(place);
}

void Put_SB_Word_32(const BoardLink& link, WordAddress address, std::uint32_t value)
{
    const AdapterAddress place = in_window(link, address);
    link.bus.write16(place + kHighHalf, static_cast<std::uint16_t>(value >> 16));
    link.bus.write16(place, static_cast<std::uint16_t>(value));
}

void Get_SB_Block_Word_32(const BoardLink& link, WordAddress address, std::span<std::uint32_t> words)
{
    for (std::uint32_t& word : words) {
        word = Get_SB_Word_32(link, address);
        ++address;
    }
}

void Put_SB_Block_Word_32(const BoardLink& link, WordAddress address, std::span<const std::uint32_t> words)
{
    for (const std::uint32_t word : words) {
        Put_SB_Word_32(link, address, word);
        ++address;
    }
}

int reset_net(BoardLink& link, const Network& network)
{
    const NetNode& root = network.root_node();
    if (link.Mflag >= kShowSteps) {
        print("... PCIO  = 0x%04x\n", root.PCIO);
        // The segment counts units of 16 bytes, so the added digit 0 makes it an address: D000h is
        // shown as 0xd0000.
        print("... PCMEM = 0x%04x0\n", root.PCMEM);
    }
    // These come before any access, because port_of and in_window work with them.
    link.K31_IO_BASE = root.PCIO;
    link.K31_SMP_SEGM = root.PCMEM;

    const Port control = port_of(link, PORT_CONTROL);
    // Read first and written back, so that only CTL_CYCLE changes.
    link.bus.out8(control, static_cast<std::uint8_t>(link.bus.in8(control) & ~CTL_CYCLE));
    link.bus.out16(port_of(link, PORT_SBPM0), 0);
    // A new BoardLink has a last_flag of 0, so with this H_get sees no request until the DSP
    // changes the word.
    Put_SB_Word_32(link, MBX_FLAG, 0);
    return 0;
}

int load_net(const BoardLink& link, const Network& network)
{
    const std::string_view file = network.root_node().file;
    // Opened only to report a missing file before the loader runs.
    if (!File::open(file, "rb")) {
        print_error("cannot open file %s\n", file);
        return kLoadFailed;
    }
    // Only the file name goes through shell_word. The parameters are inserted as the description
    // has them, so several stay separate words.
    const std::string command = pc_format("%s %s %s", network.Loader_exe, shell_word(file), network.Loader_param);
    if (link.Mflag >= kShowSteps)
        print("... %s\n", command);
    if (run_command(command) != 0) {
        print_error("%s failed\n", command);
        return kLoadFailed;
    }
    if (link.Mflag >= kShowSteps)
        print("... program %s downloaded\n", file);
    return 0;
}

std::size_t H_get(BoardLink& link, HostRequest& request)
{
    if (Get_SB_Word_32(link, MBX_FLAG) == link.last_flag)
        return 0;
    // The DSP may have changed the flag between the reads of its two halves, and remembering that mixture would have
    // the request carried out twice. By now the flag stands still.
    link.last_flag = Get_SB_Word_32(link, MBX_FLAG);

    request.set_word(0, Get_SB_Word_32(link, MBX_DATA));
    std::array<std::uint32_t, kMailboxWords - 1> words{};
    // Word 0 is already there, and the count includes it: 5 leaves 4 words to read, 0 leaves none,
    // and 200 is held to the 63 that the mailbox still has. Words beyond that keep their old
    // contents in the request.
    const std::size_t further = std::clamp<std::size_t>(request.word_count(), 1, kMailboxWords) - 1;
    Get_SB_Block_Word_32(link, MBX_DATA + 1, std::span(words).first(further));
    for (std::size_t index = 0; index < further; ++index)
        request.set_word(index + 1, words[index]);

    trace(link, '<', request);
    return request.word_count();
}

// The reply must not count more than the 64 words of the mailbox, which is the size of the local
// copy.
std::size_t H_put(const BoardLink& link, const HostReply& reply)
{
    trace(link, '>', reply);
    std::array<std::uint32_t, kMailboxWords> words{};
    for (std::size_t index = 0; index < reply.word_count(); ++index)
        words[index] = reply.word(index);
    Put_SB_Block_Word_32(link, MBX_DATA, std::span(words).first(reply.word_count()));
    // Rung last, so that the DSP finds the whole reply in place.
    ring_dsp(link);
    return reply.word_count();
}

} // namespace kaldran::nethost
