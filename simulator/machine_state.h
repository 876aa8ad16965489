// A whole machine as plain data, which several programs map from one file. All bytes zero is the state at power-on.
// The file may be damaged, so no field is used as an index or a count unchecked.
#pragma once

#include "hardware/isa_config.h"
#include "simulator/processor/memory_map.h"
#include "simulator/processor/state.h"
#include "simulator/scan_controller_state.h"

#include <array>
#include <cstdint>
#include <type_traits>

namespace kaldran::sim {

// Counts the changes to the meaning of MachineState and its parts, so that an older file is refused.
constexpr std::uint32_t kMachineStateVersion = 1;

// The registers and flags of the host interface.
struct HostInterfaceState {
    std::array<std::uint16_t, 2> page_mappers;
    std::uint8_t control;
    std::uint8_t selector;
    std::uint8_t smp_base;
    std::uint8_t dpram_base;
    std::uint8_t ecc_base;
    std::uint8_t compatibility;
    StoredFlag sb_error;
    StoredFlag sb_acknowledge; // the host owns the system bus, and the DSP waits
    StoredFlag external_pod;   // the EMUCTL is switched away from the on-board DSP
};

// The KALDRAN-30's programmable ISA interface.
struct IsaDeviceState {
    std::uint8_t control;
    StoredFlag configured;
    std::uint8_t configuration;
    StoredFlag last_bit;
    StoredFlag echo;
    std::uint32_t bit_count;
    IsaImage image;
};

enum class DspMode : std::uint8_t {
    Reset,
    Released, // it runs free unless the scan controller holds it
    Trapped,  // it met the breakpoint word while it ran free
};

struct DspTime {
    std::uint64_t polled_cycles; // given to the DSP since the host last did more than poll
    std::int64_t last_run;       // the machine's clock when the DSP last got time; 0 when it had no use for more
};

struct MachineState {
    HostInterfaceState host;
    DspMode dsp_mode;
    DspTime time;
    ProcessorState dsp;
    ScanControllerState scan;
    IsaDeviceState isa;
    Journal journal;
    MemoryWords memory;
};

static_assert(std::is_trivially_copyable_v<MachineState>);

} // namespace kaldran::sim
