// The PC's expansion bus: the only way from a program to a board.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kaldran {

using Port = std::uint16_t;

// A physical address in the PC's first megabyte, where adapters show their memory windows.
struct AdapterAddress {
    std::uint32_t value = 0;

    constexpr bool operator==(const AdapterAddress&) const = default;
    constexpr AdapterAddress operator+(std::uint32_t bytes) const { return {value + bytes}; }
};

constexpr AdapterAddress segment_address(std::uint16_t segment, std::uint32_t offset = 0)
{
    return {segment * 16U + offset};
}

constexpr Port port_at(Port base, unsigned offset)
{
    return static_cast<Port>(base + offset);
}

// Each byte of a read that nothing answers.
constexpr std::uint8_t kFloatingBus = 0xFF;

// How a card's two FIFOs pass words, one access at a time. A word waits until the status port shows no `full` bit and
// then goes to `write_port`; a word to receive waits until it shows `ready` and then comes from `read_port`. Each poll
// writes `refresh` to `command` and then reads `status`, and a wait gives up after `polls` polls.
struct FifoPorts {
    unsigned command;
    std::uint16_t refresh;
    unsigned status;
    std::uint16_t full;
    std::uint16_t ready;
    unsigned write_port;
    unsigned read_port;
    unsigned polls;

    constexpr bool operator==(const FifoPorts&) const = default;
};

// The 16-bit ports of one card, by their offsets from its base, for a caller that makes many accesses in a row. An
// access this way does just what in16 or out16 at the same port does.
struct PortBank {
    void* card;
    Port base;
    std::uint16_t (*in16)(void* card, Port base, unsigned offset);
    void (*out16)(void* card, Port base, unsigned offset, std::uint16_t value);
    // A write and then a read, as two accesses in that order.
    std::uint16_t (*out_in16)(void* card, Port base, unsigned written, std::uint16_t value, unsigned read);
    // Null, or a quicker way through the first words of a FIFO transfer, which for each word in turn waits for and
    // writes the next of `outgoing`, then waits for and reads the next of `incoming`, while either has one left. It
    // moves words only while it is sure to have the effects and answers of those accesses, and never waits; it answers
    // how many it moved, and the transfer goes on from there one access at a time.
    std::size_t (*fifo_words)(void* card, Port base, const FifoPorts& fifo, std::span<const std::uint16_t> outgoing,
                              std::span<std::uint16_t> incoming) = nullptr;

    std::uint16_t read(unsigned offset) const { return in16(card, base, offset); }
    void write(unsigned offset, std::uint16_t value) const { out16(card, base, offset, value); }
    std::uint16_t write_then_read(unsigned written, std::uint16_t value, unsigned read) const
    {
        return out_in16(card, base, written, value, read);
    }
    std::size_t move_fifo_words(const FifoPorts& fifo, std::span<const std::uint16_t> outgoing,
                                std::span<std::uint16_t> incoming) const
    {
        return fifo_words != nullptr ? fifo_words(card, base, fifo, outgoing, incoming) : 0;
    }
};

// Every access is atomic and little-endian. A write that nothing answers is lost.
class Bus {
public:
    virtual ~Bus() = default;

    virtual std::uint8_t in8(Port port) = 0;
    virtual std::uint16_t in16(Port port) = 0;
    virtual void out8(Port port, std::uint8_t value) = 0;
    virtual void out16(Port port, std::uint16_t value) = 0;

    virtual std::uint8_t read8(AdapterAddress address) = 0;
    virtual std::uint16_t read16(AdapterAddress address) = 0;
    virtual std::uint32_t read32(AdapterAddress address) = 0;
    virtual void read_block(AdapterAddress address, std::span<std::uint8_t> bytes) = 0;

    virtual void write8(AdapterAddress address, std::uint8_t value) = 0;
    virtual void write16(AdapterAddress address, std::uint16_t value) = 0;
    virtual void write32(AdapterAddress address, std::uint32_t value) = 0;
    virtual void write_block(AdapterAddress address, std::span<const std::uint8_t> bytes) = 0;

    // Claims the card whose ports begin at `base` for this program alone, until it releases it or ends, however it
    // ends. False while another program holds it. A card that nobody shares is always free.
    [[nodiscard]] virtual bool claim(Port /*base*/) { return true; }
    virtual void release(Port /*base*/) {}

    // Keeps every other program off the bus from the first hold to the matching let_go, so that a run of accesses is
    // one. Holds nest. Until the let_go, the accesses may go by the bus that hold returns, this one or a quicker way to
    // the same board.
    virtual Bus& hold() { return *this; }
    virtual void let_go() {}

    // The ports of the card at `base`. A bank that this bus gives while it is held lasts until the let_go, and only
    // while nothing else goes by the bus: a bus may answer the card's ports more directly than it finds them.
    virtual PortBank port_bank(Port base) { return {this, base, &bus_in16, &bus_out16, &bus_out_in16}; }

private:
    static std::uint16_t bus_in16(void* bus, Port base, unsigned offset)
    {
        return static_cast<Bus*>(bus)->in16(port_at(base, offset));
    }
    static void bus_out16(void* bus, Port base, unsigned offset, std::uint16_t value)
    {
        static_cast<Bus*>(bus)->out16(port_at(base, offset), value);
    }
    static std::uint16_t bus_out_in16(void* bus, Port base, unsigned written, std::uint16_t value, unsigned read)
    {
        bus_out16(bus, base, written, value);
        return bus_in16(bus, base, read);
    }
};

// A hold for the lifetime of a scope.
class BusHold {
public:
    explicit BusHold(Bus& bus) : bus_(bus), held_(bus.hold()) {}
    BusHold(const BusHold&) = delete;
    BusHold& operator=(const BusHold&) = delete;
    ~BusHold() { bus_.let_go(); }

    Bus& bus() const { return held_; }

private:
    Bus& bus_;
    Bus& held_;
};

} // namespace kaldran
