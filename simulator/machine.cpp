/*
 * Builds a board from its model and moves its DSP between the modes Reset, Released and Trapped.
 * dsp_advance hands out cycles only in Released, through the scan controller if that holds the DSP
 * and otherwise straight to the processor, whose run may end in Trapped.
 */
#include "simulator/machine.h"

#include <utility>

namespace kaldran::sim {
namespace {

constexpr WordAddress kOnChipStart{0x800000};
constexpr WordAddress kOnChipEnd{0x809FFF};
constexpr WordAddress kQdsp32OnChipEnd{0x87FFFF};

MemoryMap memory_map_of(const BoardModel& model)
{
    MemoryMap map;
    for (const SbArea& area : model.sb_areas)
        map.add_ram(area.first, area.last);
    map.add_ram(kOnChipStart, model.family == DspFamily::Qdsp32 ? kQdsp32OnChipEnd : kOnChipEnd);
    if (model.k30)
        map.set_doorbell(dpram_address(*model.k30, DPRAM_DSP_RQ_WORD));
    return map;
}

} // namespace

Machine::Machine(const BoardChoice& choice, MachineState& machine_state, MachineClock machine_clock)
    : model(*choice.model), io_base(choice.io_base), emuctl_base(choice.emuctl_base), clock(std::move(machine_clock)),
      state(machine_state), processor(state.dsp, state.journal, state.memory, memory_map_of(model))
{
}

void dsp_assert_reset(Machine& machine)
{
    machine.state.dsp_mode = DspMode::Reset;
    scan_controller_release(machine.state.scan);
    machine.processor.reset();
}

void dsp_release_reset(Machine& machine)
{
    if (machine.state.dsp_mode != DspMode::Reset)
        return;
    machine.processor.reset();
    machine.processor.start();
    machine.state.dsp_mode = DspMode::Released;
}

void dsp_take_over(Machine& machine)
{
    std::uint8_t& control = machine.state.host.control;
    // On a KALDRAN-30 the emulator's own setting of the reset bits is kept; otherwise they become
    // kControlRun. This must come before dsp_release_reset, which changes the mode tested here.
    const bool emulator_has_reset = machine.model.k30 && (control & CTL_RESET) == kControlResetByEmulator;
    if (machine.state.dsp_mode == DspMode::Reset && !emulator_has_reset)
        control = static_cast<std::uint8_t>((control & ~CTL_RESET) | kControlRun);
    dsp_release_reset(machine);
    // dsp_release_reset does nothing for a DSP in Trapped, so this line is what ends such a stop,
    // without resetting the processor.
    machine.state.dsp_mode = DspMode::Released;
}

void dsp_advance(Machine& machine, std::uint64_t cycles)
{
    MachineState& state = machine.state;
    if (!dsp_is_running(machine) || state.host.sb_acknowledge)
        return;
    if (scan_controller_holds_dsp(state.scan))
        scan_controller_clock(machine, cycles);
    else if (machine.processor.run(cycles).trapped)
        state.dsp_mode = DspMode::Trapped;
}

} // namespace kaldran::sim
