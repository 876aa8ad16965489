// The driver requests that the layer is built on. Offsets count from the start of the work area, and a failure is
// recorded as a fatal error. For this room only.
#pragma once

#include "debugger/target/emulation/emulation.h"

#include <optional>
#include <span>

namespace kaldran::debugger {

[[nodiscard]] bool emu_scan_in(EmuState& emu, std::uint32_t bits, std::uint32_t source, std::uint16_t path);
[[nodiscard]] bool emu_scan_in_sel(EmuState& emu, std::uint32_t bits, std::uint32_t source, std::uint16_t path);
[[nodiscard]] bool emu_scan_out(EmuState& emu, std::uint32_t bits, std::uint32_t destination, std::uint16_t path);
[[nodiscard]] bool emu_scan_out_sel(EmuState& emu, std::uint32_t bits, std::uint32_t destination, std::uint16_t path);

// The whole data path.
[[nodiscard]] bool emu_capture(EmuState& emu, std::uint32_t image, std::uint16_t path = kDataPath);
[[nodiscard]] bool emu_shift_image_in(EmuState& emu, std::uint32_t image, std::uint16_t path = kDataPath);
[[nodiscard]] bool emu_copy_image(EmuState& emu, std::uint32_t from, std::uint32_t to);

// Makes the saved image the data path as the processor holds it. A processor that is halted under scan control keeps
// its registers until the layer shifts or clocks, so the path is captured only when something may have changed them.
[[nodiscard]] bool emu_know_image(EmuState& emu, std::uint16_t path = kDataPath);

// Shifts the saved image in, after which the processor holds it.
[[nodiscard]] bool emu_shift_known_image(EmuState& emu);

[[nodiscard]] bool emu_go_run(EmuState& emu, std::uint16_t path);
[[nodiscard]] bool emu_go_cycles(EmuState& emu, std::uint32_t count, std::uint16_t path);
[[nodiscard]] bool emu_go_step(EmuState& emu, std::uint32_t count, std::uint16_t path);

[[nodiscard]] bool emu_select(EmuState& emu, std::uint16_t path);
[[nodiscard]] bool emu_move_state(EmuState& emu);

// Selects the path, and answers the scan state.
[[nodiscard]] std::optional<std::uint16_t> emu_read_state(EmuState& emu, std::uint16_t path);

// One end of a bit copy.
struct BitPlaces {
    std::uint32_t vector;
    std::uint32_t table;
};

[[nodiscard]] bool emu_scatter(EmuState& emu, std::uint32_t count, BitPlaces from, BitPlaces to);

[[nodiscard]] bool emu_download(EmuState& emu, std::span<const std::uint32_t> words, std::uint32_t offset);
[[nodiscard]] bool emu_download_word(EmuState& emu, std::uint32_t word, std::uint32_t offset);
[[nodiscard]] bool emu_download_halves(EmuState& emu, std::span<std::uint16_t> halves, std::uint32_t offset);
[[nodiscard]] bool emu_upload(EmuState& emu, std::span<std::uint32_t> words, std::uint32_t offset);
[[nodiscard]] std::optional<std::uint32_t> emu_upload_word(EmuState& emu, std::uint32_t offset);
[[nodiscard]] bool emu_fill_area(EmuState& emu, std::uint16_t value, std::uint32_t count, std::uint32_t offset);
[[nodiscard]] bool emu_allocate_work_area(EmuState& emu);

struct ControllerStatus {
    bool active = false;   // it is shifting or clocking
    bool released = false; // the processor runs free
};

[[nodiscard]] std::optional<ControllerStatus> emu_read_status(EmuState& emu);
[[nodiscard]] std::optional<std::uint32_t> emu_read_counter(EmuState& emu);

[[nodiscard]] bool emu_init_controller(EmuState& emu);
[[nodiscard]] bool emu_set_pin_options(EmuState& emu);
[[nodiscard]] bool emu_pin_setup(EmuState& emu);
[[nodiscard]] bool emu_probe_controller(EmuState& emu);
[[nodiscard]] bool emu_load_control_word(EmuState& emu);

} // namespace kaldran::debugger
