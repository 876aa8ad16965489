// The link to the root board: its memory through the SMP window, the reset and load steps, and the mailbox protocol.
#pragma once

#include "hardware/board_registers.h"
#include "hardware/board_tables.h"
#include "nethost/kal31nli.h"
#include "nethost/mailbox.h"
#include "platform/bus.h"

namespace kaldran::nethost {

struct BoardLink {
    Bus& bus;
    int Mflag = 0; // the verbosity level

    // Only the reset step takes these from the description.
    Port K31_IO_BASE = kDefaultIoBase;
    std::uint16_t K31_SMP_SEGM = kDefaultSmpSegment;

    // MBX_FLAG as it was for the latest request.
    std::uint32_t last_flag = 0;
};

// A word is two 16-bit accesses, the high half first. Addresses wrap round in the window, and nothing is checked.
std::uint32_t Get_SB_Word_32(const BoardLink& link, WordAddress address);
void Put_SB_Word_32(const BoardLink& link, WordAddress address, std::uint32_t value);
void Get_SB_Block_Word_32(const BoardLink& link, WordAddress address, std::span<std::uint32_t> words);
void Put_SB_Block_Word_32(const BoardLink& link, WordAddress address, std::span<const std::uint32_t> words);

// Puts the host interface into its start state and returns 0. The DSP's reset and the window's switch are not touched.
[[nodiscard]] int reset_net(BoardLink& link, const Network& network);

// Runs the loader: 0, or 99 after printing why it failed.
[[nodiscard]] int load_net(const BoardLink& link, const Network& network);

// Takes a request if one is posted, and returns the word count that it states, or 0.
[[nodiscard]] std::size_t H_get(BoardLink& link, HostRequest& request);

// Writes the reply, rings the DSP and returns the word count.
std::size_t H_put(const BoardLink& link, const HostReply& reply);

} // namespace kaldran::nethost
