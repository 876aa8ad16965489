#include "debugger/target/emulation/scan_operations.h"

#include "debugger/target/emulation/work_area.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

constexpr std::uint16_t kEmulationPinConfiguration = 0x22;

// The DSP words that one download or upload request moves.
constexpr std::size_t kStagedWords = 64;
constexpr std::uint32_t kStagedHalves = kStagedWords * kHalves;

using Staging = std::array<std::uint16_t, kStagedHalves>;

bool captures_data_path(const EmuState& emu, const ScanRequest& request)
{
    const bool whole_path = request.count == scan_family(emu.family).data_path_bits;
    return shift_direction(request.mode) == ShiftDirection::Out && whole_path &&
           (request.path == kDataPath || request.path == kRevisionPath);
}

// Requests that work on the emulator memory, read the controller or set up its pins. Every other request may change
// what the processor holds: a shift in loads it, a clocking command runs it, selecting a path may take it over.
bool leaves_processor_alone(const EmuState& emu, ScanCode code, const ScanRequest& request)
{
    switch (code) {
    case SCAN_SHIFT:
        return captures_data_path(emu, request);
    case SCAN_SELECT:
        return request.mode == kSelectReadState;
    case SCAN_STATUS:
    case SCAN_READ_PORT:
    case SCAN_UPLOAD:
    case SCAN_DOWNLOAD:
    case SCAN_FILL:
    case SCAN_COPY:
    case SCAN_ALLOC:
    case SCAN_SCATTER_BITS:
    case SCAN_PIN_SET:
    case SCAN_PRESENT:
        return true;
    default:
        return false;
    }
}

bool call_driver(EmuState& emu, ScanCode code, ScanRequest request, TargetErrorCode error = TargetErrorCode::ScanFailed)
{
    if (!leaves_processor_alone(emu, code, request))
        emu.image_known = false;
    return scan_request(emu.device, code, request) == ScanStatus::Ok || emu_set_error(emu, error, TGT_ERRC_FATAL);
}

std::optional<std::uint16_t> ask_driver(EmuState& emu, ScanCode code, ScanRequest request)
{
    std::uint16_t answer = 0;
    request.buffer = {&answer, 1};
    return call_driver(emu, code, request) ? std::optional(answer) : std::nullopt;
}

std::uint32_t in_work_area(const EmuState& emu, std::uint32_t offset)
{
    return emu.work_area.value_or(0) + offset;
}

std::uint32_t joined(std::uint16_t low, std::uint16_t high)
{
    return std::uint32_t{high} << kScanWordBits | low;
}

std::uint16_t with_select_flag(std::uint16_t path)
{
    return path | kPathSelectFlag;
}

bool go(EmuState& emu, std::uint16_t mode, std::uint32_t count, std::uint16_t path)
{
    return call_driver(emu, SCAN_GO, {.path = with_select_flag(path), .mode = mode, .count = count});
}

bool move_halves(EmuState& emu, ScanCode code, std::span<std::uint16_t> halves, std::uint32_t offset)
{
    const std::uint32_t place = in_work_area(emu, offset);
    const auto count = static_cast<std::uint32_t>(halves.size());
    return call_driver(emu, code, {.count = count, .source = place, .destination = place, .buffer = halves},
                       TargetErrorCode::EmulatorMemory);
}

} // namespace

bool emu_scan_in(EmuState& emu, std::uint32_t bits, std::uint32_t source, std::uint16_t path)
{
    const std::uint16_t mode = direction_bits(ShiftDirection::In);
    return call_driver(emu, SCAN_SHIFT,
                       {.path = path, .mode = mode, .count = bits, .source = in_work_area(emu, source)});
}

bool emu_scan_in_sel(EmuState& emu, std::uint32_t bits, std::uint32_t source, std::uint16_t path)
{
    return emu_scan_in(emu, bits, source, with_select_flag(path));
}

bool emu_scan_out(EmuState& emu, std::uint32_t bits, std::uint32_t destination, std::uint16_t path)
{
    const std::uint16_t mode = direction_bits(ShiftDirection::Out);
    return call_driver(emu, SCAN_SHIFT,
                       {.path = path, .mode = mode, .count = bits, .destination = in_work_area(emu, destination)});
}

bool emu_scan_out_sel(EmuState& emu, std::uint32_t bits, std::uint32_t destination, std::uint16_t path)
{
    return emu_scan_out(emu, bits, destination, with_select_flag(path));
}

bool emu_capture(EmuState& emu, std::uint32_t image, std::uint16_t path)
{
    return emu_scan_out(emu, scan_family(emu.family).data_path_bits, image, path);
}

bool emu_shift_image_in(EmuState& emu, std::uint32_t image, std::uint16_t path)
{
    return emu_scan_in(emu, scan_family(emu.family).data_path_bits, image, path);
}

bool emu_copy_image(EmuState& emu, std::uint32_t from, std::uint32_t to)
{
    return call_driver(emu, SCAN_COPY,
                       {.count = scan_words(scan_family(emu.family).data_path_bits),
                        .source = in_work_area(emu, from),
                        .destination = in_work_area(emu, to)},
                       TargetErrorCode::EmulatorMemory);
}

// A program beside this one may reset the processor, which ends scan control and clears registers, so the scan state
// is looked at before the saved image is trusted.
bool emu_know_image(EmuState& emu, std::uint16_t path)
{
    if (emu.image_known) {
        const auto state = ask_driver(emu, SCAN_SELECT, {.mode = kSelectReadState});
        if (!state)
            return false;
        emu.image_known = *state == kScanStateHalted;
    }
    if (!emu.image_known)
        emu.image_known = emu_capture(emu, kSavedImage, path);
    return emu.image_known;
}

bool emu_shift_known_image(EmuState& emu)
{
    emu.image_known = emu_shift_image_in(emu, kSavedImage);
    return emu.image_known;
}

bool emu_go_run(EmuState& emu, std::uint16_t path)
{
    return go(emu, kGoUntilHalted, 0, path);
}

bool emu_go_cycles(EmuState& emu, std::uint32_t count, std::uint16_t path)
{
    return go(emu, kGoCounted, count, path);
}

bool emu_go_step(EmuState& emu, std::uint32_t count, std::uint16_t path)
{
    return go(emu, kGoSteps, count, path);
}

bool emu_select(EmuState& emu, std::uint16_t path)
{
    return call_driver(emu, SCAN_SELECT, {.path = path, .mode = kSelectPath});
}

bool emu_move_state(EmuState& emu)
{
    return call_driver(emu, SCAN_MOVE_STATE, {.path = kScanStateStopped});
}

std::optional<std::uint16_t> emu_read_state(EmuState& emu, std::uint16_t path)
{
    return ask_driver(emu, SCAN_SELECT, {.path = path, .mode = kSelectPath | kSelectReadState});
}

bool emu_scatter(EmuState& emu, std::uint32_t count, BitPlaces from, BitPlaces to)
{
    return call_driver(emu, SCAN_SCATTER_BITS,
                       {.count = count,
                        .source = in_work_area(emu, from.vector),
                        .destination = in_work_area(emu, to.vector),
                        .source_table = in_work_area(emu, from.table),
                        .destination_table = in_work_area(emu, to.table)});
}

bool emu_download_halves(EmuState& emu, std::span<std::uint16_t> halves, std::uint32_t offset)
{
    return move_halves(emu, SCAN_DOWNLOAD, halves, offset);
}

bool emu_download(EmuState& emu, std::span<const std::uint32_t> words, std::uint32_t offset)
{
    for (Staging halves; !words.empty(); offset += kStagedHalves) {
        const std::size_t count = std::min(words.size(), kStagedWords);
        for (std::size_t i = 0; i < count; ++i) {
            halves[i * kHalves] = static_cast<std::uint16_t>(words[i]);
            halves[i * kHalves + 1] = static_cast<std::uint16_t>(words[i] >> kScanWordBits);
        }
        if (!emu_download_halves(emu, std::span(halves).first(count * kHalves), offset))
            return false;
        words = words.subspan(count);
    }
    return true;
}

bool emu_download_word(EmuState& emu, std::uint32_t word, std::uint32_t offset)
{
    std::array halves = {static_cast<std::uint16_t>(word), static_cast<std::uint16_t>(word >> kScanWordBits)};
    return emu_download_halves(emu, halves, offset);
}

bool emu_upload(EmuState& emu, std::span<std::uint32_t> words, std::uint32_t offset)
{
    for (Staging halves; !words.empty(); offset += kStagedHalves) {
        const std::size_t count = std::min(words.size(), kStagedWords);
        if (!move_halves(emu, SCAN_UPLOAD, std::span(halves).first(count * kHalves), offset))
            return false;
        for (std::size_t i = 0; i < count; ++i)
            words[i] = joined(halves[i * kHalves], halves[i * kHalves + 1]);
        words = words.subspan(count);
    }
    return true;
}

std::optional<std::uint32_t> emu_upload_word(EmuState& emu, std::uint32_t offset)
{
    std::uint32_t word = 0;
    return emu_upload(emu, {&word, 1}, offset) ? std::optional(word) : std::nullopt;
}

bool emu_fill_area(EmuState& emu, std::uint16_t value, std::uint32_t count, std::uint32_t offset)
{
    return call_driver(emu, SCAN_FILL,
                       {.count = count, .destination = in_work_area(emu, offset), .buffer = {&value, 1}},
                       TargetErrorCode::EmulatorMemory);
}

bool emu_allocate_work_area(EmuState& emu)
{
    std::array<std::uint16_t, kHalves> offset{};
    if (!call_driver(emu, SCAN_ALLOC, {.count = kWorkAreaWords, .buffer = offset}, TargetErrorCode::EmulatorMemory))
        return false;
    emu.work_area = joined(offset[0], offset[1]);
    return true;
}

std::optional<ControllerStatus> emu_read_status(EmuState& emu)
{
    const auto status = ask_driver(emu, SCAN_STATUS, {});
    const auto state = status ? ask_driver(emu, SCAN_SELECT, {.mode = kSelectReadState}) : std::nullopt;
    if (!status || !state)
        return std::nullopt;
    const ControllerStatus controller{.active = (*status & kScanActive) != 0, .released = *state == kScanStateFree};
    if (controller.active || controller.released)
        emu.image_known = false;
    return controller;
}

std::optional<std::uint32_t> emu_read_counter(EmuState& emu)
{
    const auto low = ask_driver(emu, SCAN_READ_PORT, {.port = SCANREG_COUNTER});
    const auto high = low ? ask_driver(emu, SCAN_READ_PORT, {.port = SCANREG_COUNTER_HIGH}) : std::nullopt;
    if (!low || !high)
        return std::nullopt;
    return ~joined(*low, *high);
}

bool emu_init_controller(EmuState& emu)
{
    return call_driver(emu, SCAN_INIT, {.mode = kInitByCommand | kInitByPort}) && emu_set_pin_options(emu);
}

bool emu_set_pin_options(EmuState& emu)
{
    return scan_set_pin_mode(emu.device, kPinDriverA | kPinNoPreShift, false) == ScanStatus::Ok ||
           emu_set_error(emu, TargetErrorCode::ScanFailed, TGT_ERRC_FATAL);
}

bool emu_pin_setup(EmuState& emu)
{
    return call_driver(emu, SCAN_PIN_SET, {.path = kEmulationPinConfiguration, .port = 0});
}

bool emu_probe_controller(EmuState& emu)
{
    const auto revision = ask_driver(emu, SCAN_PRESENT, {});
    if (revision)
        emu.controller_revision = *revision;
    return revision.has_value();
}

bool emu_load_control_word(EmuState& emu)
{
    const ScanFamily& family = scan_family(emu.family);
    return emu_download_word(emu, family.control_word, kProbeOut) &&
           emu_scan_in_sel(emu, family.control_path_bits, kProbeOut, kDataPath);
}

} // namespace kaldran::debugger
