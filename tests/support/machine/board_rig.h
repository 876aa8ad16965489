// A board whose ports a test can watch and break.
#pragma once

#include "tests/support/machine/faulty_bus.h"
#include "tests/support/machine/test_machine.h"

#include <utility>
#include <vector>

namespace kaldran::test {

struct BoardRig {
    using PortWrites = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

    TestMachine machine;
    FaultyBus bus{machine.bus()};
    PortWrites writes; // since watch(): port and value
    int accesses = 0;

    explicit BoardRig(std::string_view board) : machine(board) {}

    sim::HostInterfaceState& host() { return machine.state().host; }

    void watch()
    {
        writes.clear();
        accesses = 0;
        bus.on_access = [this](BusAccess& access) {
            ++accesses;
            if (access.operation == BusOperation::PortOut)
                writes.emplace_back(access.address, access.value);
        };
    }

    // From now on the port keeps the value that it has.
    void jam(BoardPorts port)
    {
        bus.on_access = [port](BusAccess& access) {
            access.lost = access.operation == BusOperation::PortOut && access.address == port_at(kDefaultIoBase, port);
        };
    }

    // From now on these bits of the flag register read inverted.
    void invert_flag(std::uint8_t selector, std::uint8_t bits)
    {
        bus.on_access = [this, selector, bits](BusAccess& access) {
            if (access.operation == BusOperation::PortIn && access.address == port_at(kDefaultIoBase, PORT_FLAG_DATA) &&
                host().selector == selector)
                access.value ^= bits;
        };
    }
};

} // namespace kaldran::test
