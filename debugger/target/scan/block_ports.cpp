/*
 * Moves blocks of 16-bit words to and from a controller's own memory. The start address goes once
 * to the write or read pointer port, and the words then pass one after another through a single
 * data port. A write can close with a count or an address, followed by the command that goes with
 * it. The transfers do not wait for the controller; polling it is a separate call.
 */
#include "debugger/target/scan/block_ports.h"

#include "debugger/target/scan/handlers.h"

namespace kaldran::debugger {
namespace {

constexpr unsigned kBlockAddressPort = SCANREG_BLOCK;
constexpr unsigned kBlockCountPort = SCANREG_BLOCK + 0x4;
constexpr unsigned kBlockCommandPort = SCANREG_BLOCK + 0x8;
constexpr unsigned kBlockDataPort = SCANREG_BLOCK + 0xA;
constexpr unsigned kBlockReadPointerPort = SCANREG_BLOCK + 0xC;
constexpr unsigned kBlockWritePointerPort = SCANREG_BLOCK + 0xE;

constexpr std::uint16_t kCommandAfterCount = 0x90C0;
constexpr std::uint16_t kCommandAfterAddress = 0x80C0;

constexpr int kHandshakePolls = 500;

// These ports take a 32-bit value as two writes, the low word first.
void write_long(const ControllerPorts& ports, unsigned port, std::uint32_t value)
{
    // 0x00012345 goes out as 0x2345 and then 0x0001.
    ports.write(port, value);
    ports.write(port, value >> kScanWordBits);
}

} // namespace

bool scan_block_handshake(Bus& bus, Port base)
{
    const ControllerPorts ports{bus, base};
    // There is no delay between polls, so the time allowed depends on the speed of the bus.
    for (int poll = 0; poll < kHandshakePolls; ++poll) {
        if ((ports.read(SCANREG_HANDSHAKE) & kHandshakeReady) != 0)
            return true;
    }
    return false;
}

void scan_block_write(Bus& bus, Port base, std::uint32_t address, std::span<const std::uint16_t> words, BlockEnd end)
{
    const ControllerPorts ports{bus, base};
    write_long(ports, kBlockWritePointerPort, address);
    for (const std::uint16_t word : words)
        ports.write(kBlockDataPort, word);

    if (end == BlockEnd::SetCount) {
        write_long(ports, kBlockCountPort, kScanWordBits);
        ports.write(kBlockCommandPort, kCommandAfterCount);
    } else if (end == BlockEnd::SetAddress) {
        write_long(ports, kBlockAddressPort, 0);
        ports.write(kBlockCommandPort, kCommandAfterAddress);
    }
}

void scan_block_read(Bus& bus, Port base, std::uint32_t address, std::span<std::uint16_t> words)
{
    const ControllerPorts ports{bus, base};
    write_long(ports, kBlockReadPointerPort, address);
    // The pointer is not written again, so the loop relies on the controller to move it on after
    // each word.
    for (std::uint16_t& word : words)
        word = ports.read(kBlockDataPort);
}

} // namespace kaldran::debugger
