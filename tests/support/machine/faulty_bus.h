// A bus to put between a program and a machine, on which a test watches accesses or spoils them.
#pragma once

#include "platform/bus.h"

#include <cstdint>
#include <functional>
#include <map>

namespace kaldran::test {

enum class BusOperation : std::uint8_t { PortIn, PortOut, Read, Write };

struct BusAccess {
    BusOperation operation;
    std::uint32_t address; // a port or an adapter address
    unsigned bytes;        // 1, 2 or 4
    std::uint32_t value;
    bool lost = false; // set it to keep a write from the machine
};

class FaultyBus final : public Bus {
public:
    explicit FaultyBus(Bus& inner) : inner_(inner) {}

    // Sees a read after the machine has answered and a write before it gets there, and may change the value. While it
    // is set, a block goes through byte by byte.
    std::function<void(BusAccess&)> on_access;

    std::uint8_t in8(Port port) override { return answer(BusOperation::PortIn, port, inner_.in8(port)); }
    std::uint16_t in16(Port port) override { return answer(BusOperation::PortIn, port, inner_.in16(port)); }
    void out8(Port port, std::uint8_t value) override { out(&Bus::out8, port, value); }
    void out16(Port port, std::uint16_t value) override { out(&Bus::out16, port, value); }

    std::uint8_t read8(AdapterAddress address) override { return read(&Bus::read8, address); }
    std::uint16_t read16(AdapterAddress address) override { return read(&Bus::read16, address); }
    std::uint32_t read32(AdapterAddress address) override { return read(&Bus::read32, address); }
    void write8(AdapterAddress address, std::uint8_t value) override { write(&Bus::write8, address, value); }
    void write16(AdapterAddress address, std::uint16_t value) override { write(&Bus::write16, address, value); }
    void write32(AdapterAddress address, std::uint32_t value) override { write(&Bus::write32, address, value); }

    void read_block(AdapterAddress address, std::span<std::uint8_t> bytes) override
    {
        if (!on_access)
            return inner_.read_block(address, bytes);
        for (std::uint32_t index = 0; index < bytes.size(); ++index)
            bytes[index] = read8(address + index);
    }

    void write_block(AdapterAddress address, std::span<const std::uint8_t> bytes) override
    {
        if (!on_access)
            return inner_.write_block(address, bytes);
        for (std::uint32_t index = 0; index < bytes.size(); ++index)
            write8(address + index, bytes[index]);
    }

    bool claim(Port base) override { return inner_.claim(base); }
    void release(Port base) override { inner_.release(base); }
    Bus& hold() override
    {
        inner_.hold();
        return *this;
    }
    void let_go() override { inner_.let_go(); }

    // Set, it gives no bank of the inner bus's, so that every access goes by in16 and out16.
    bool by_ports = false;

    // The inner bus's own bank, so that its quicker way to the card is watched too. It moves no run of FIFO words at
    // once, so that each of their accesses is seen.
    PortBank port_bank(Port base) override
    {
        if (by_ports)
            return Bus::port_bank(base);
        inner_banks_[base] = inner_.port_bank(base);
        return {this, base, &bank_in16, &bank_out16, &bank_out_in16};
    }

private:
    static std::uint16_t bank_in16(void* bus, Port base, unsigned offset)
    {
        const FaultyBus& self = *static_cast<FaultyBus*>(bus);
        return self.answer(BusOperation::PortIn, port_at(base, offset), self.inner_banks_.at(base).read(offset));
    }

    static void bank_out16(void* bus, Port base, unsigned offset, std::uint16_t value)
    {
        const FaultyBus& self = *static_cast<FaultyBus*>(bus);
        if (const BusAccess access = self.shown({BusOperation::PortOut, port_at(base, offset), 2, value}); !access.lost)
            self.inner_banks_.at(base).write(offset, static_cast<std::uint16_t>(access.value));
    }

    static std::uint16_t bank_out_in16(void* bus, Port base, unsigned written, std::uint16_t value, unsigned read)
    {
        bank_out16(bus, base, written, value);
        return bank_in16(bus, base, read);
    }

    BusAccess shown(BusAccess access) const
    {
        if (on_access)
            on_access(access);
        return access;
    }

    template <typename Value>
    Value answer(BusOperation operation, std::uint32_t address, Value value) const
    {
        return static_cast<Value>(shown({operation, address, sizeof value, value}).value);
    }

    template <typename Value>
    Value read(Value (Bus::*forward)(AdapterAddress), AdapterAddress address)
    {
        return answer(BusOperation::Read, address.value, (inner_.*forward)(address));
    }

    template <typename Value>
    void out(void (Bus::*forward)(Port, Value), Port port, Value value)
    {
        if (const BusAccess access = shown({BusOperation::PortOut, port, sizeof value, value}); !access.lost)
            (inner_.*forward)(port, static_cast<Value>(access.value));
    }

    template <typename Value>
    void write(void (Bus::*forward)(AdapterAddress, Value), AdapterAddress address, Value value)
    {
        if (const BusAccess access = shown({BusOperation::Write, address.value, sizeof value, value}); !access.lost)
            (inner_.*forward)(address, static_cast<Value>(access.value));
    }

    Bus& inner_;
    std::map<Port, PortBank> inner_banks_;
};

} // namespace kaldran::test
