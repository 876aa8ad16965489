// A machine seen from the PC's bus. Every access also gives a running DSP its share of time.
#pragma once

#include "platform/bus.h"
#include "simulator/dsp_time.h"
#include "simulator/machine.h"

#include <array>
#include <optional>

namespace kaldran::sim {

// It takes no lock: whoever shares the machine's state with other programs holds one around each access.
class MachineBus final : public Bus {
public:
    explicit MachineBus(Machine& machine) : machine_(machine) {}

    std::uint8_t in8(Port port) override;
    std::uint16_t in16(Port port) override;
    void out8(Port port, std::uint8_t value) override;
    void out16(Port port, std::uint16_t value) override;

    std::uint8_t read8(AdapterAddress address) override;
    std::uint16_t read16(AdapterAddress address) override;
    std::uint32_t read32(AdapterAddress address) override;
    void read_block(AdapterAddress address, std::span<std::uint8_t> bytes) override;

    void write8(AdapterAddress address, std::uint8_t value) override;
    void write16(AdapterAddress address, std::uint16_t value) override;
    void write32(AdapterAddress address, std::uint32_t value) override;
    void write_block(AdapterAddress address, std::span<const std::uint8_t> bytes) override;

    // While the scan controller answers at `base` and the board shares none of its ports, the bank reaches the
    // controller without looking for it behind each port.
    PortBank port_bank(Port base) override;

    // The accesses in a row that have only polled a DSP which waits, and so could not have seen a change of its own.
    std::uint32_t idle_polls() const { return idle_polls_; }

private:
    template <typename Value>
    Value read(AdapterAddress address);

    template <typename Value>
    void write(AdapterAddress address, Value value);

    HostActivity activity_of_read(AdapterAddress address);
    bool board_shares_ports(Port controller_base);

    // The last controller base that board_shares_ports looked at, and what it found.
    struct SharedPorts {
        Port controller_base;
        bool shared;
    };

    Machine& machine_;
    std::optional<SharedPorts> shared_ports_;
    std::array<AdapterAddress, 4> recent_reads_{};
    std::size_t oldest_read_ = 0;
    std::uint32_t idle_polls_ = 0;
    ControllerBank controller_bank_{machine_, machine_.state, *this, idle_polls_};
};

} // namespace kaldran::sim
