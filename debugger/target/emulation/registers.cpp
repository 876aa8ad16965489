// Registers are reached by capturing the whole data path and moving only the wanted bits in or out of its image.
#include "debugger/target/emulation/handlers.h"
#include "debugger/target/emulation/scan_operations.h"
#include "debugger/target/emulation/work_area.h"

namespace kaldran::debugger {
namespace {

// The registers from `first` on, one for each value, as the two ends of a bit copy.
struct RegisterRun {
    std::uint32_t bits;
    BitPlaces image;
    BitPlaces area;
    std::uint32_t values; // where their words lie in the register area
};

RegisterRun register_run(const EmuState& emu, unsigned first, std::size_t count)
{
    const RegScanLayout layout = emu_register_layout(emu.family, first, first + static_cast<unsigned>(count) - 1);
    return {.bits = layout.bits,
            .image = {kSavedImage, kPathTable + layout.first_entry},
            .area = {kRegisterArea, kRegisterTable + layout.first_entry},
            .values = kRegisterArea + first * kHalves};
}

bool read_registers(EmuState& emu, unsigned first, std::span<std::uint32_t> values)
{
    const RegisterRun run = register_run(emu, first, values.size());
    const std::uint16_t path = emu.family == DspFamily::Qdsp32 ? kRevisionPath : kDataPath;
    // The area is cleared first, or the bits that the path does not hold would read as they were last written.
    return emu_know_image(emu, path) &&
           emu_fill_area(emu, 0, static_cast<std::uint32_t>(values.size()) * kHalves, run.values) &&
           emu_scatter(emu, run.bits, run.image, run.area) && emu_upload(emu, values, run.values);
}

// Until the image is shifted in, the processor goes on holding the values that it had.
bool stage_registers(EmuState& emu, unsigned first, std::span<const std::uint32_t> values)
{
    const RegisterRun run = register_run(emu, first, values.size());
    if (!emu_know_image(emu) || !emu_download(emu, values, run.values))
        return false;
    if (emu_scatter(emu, run.bits, run.area, run.image))
        return true;
    emu.image_known = false;
    return false;
}

bool write_registers(EmuState& emu, unsigned first, std::span<const std::uint32_t> values)
{
    return stage_registers(emu, first, values) && emu_shift_known_image(emu);
}

// The part of the buffer that a request uses; empty, with an error recorded, when the request makes no sense.
std::span<std::uint32_t> values_of(EmuState& emu, const TargetRequest& request)
{
    const std::size_t count = request.last_register + 1U - request.first_register;
    if (request.first_register <= request.last_register && request.last_register < kScanRegisterCount &&
        count <= request.buffer.size())
        return request.buffer.first(count);
    emu_set_error(emu, TargetErrorCode::InvalidRegister, TGT_ERRC_REGISTER, request.last_register);
    return {};
}

} // namespace

std::optional<std::uint32_t> emu_get_register(EmuState& emu, ScanRegister number)
{
    std::uint32_t value = 0;
    return read_registers(emu, number, {&value, 1}) ? std::optional(value) : std::nullopt;
}

bool emu_put_register(EmuState& emu, ScanRegister number, std::uint32_t value)
{
    return write_registers(emu, number, {&value, 1});
}

bool emu_stage_register(EmuState& emu, ScanRegister number, std::uint32_t value)
{
    return stage_registers(emu, number, {&value, 1});
}

bool emu_read_regs(EmuState& emu, EmuCode /*code*/, TargetRequest& request)
{
    const auto values = values_of(emu, request);
    return !values.empty() && read_registers(emu, request.first_register, values);
}

bool emu_write_regs(EmuState& emu, EmuCode /*code*/, TargetRequest& request)
{
    const auto values = values_of(emu, request);
    return !values.empty() && write_registers(emu, request.first_register, values);
}

bool emu_read_pc(EmuState& emu, EmuCode code, TargetRequest& request)
{
    request.first_register = kScanPc;
    request.last_register = kScanPc;
    return emu_read_regs(emu, code, request);
}

} // namespace kaldran::debugger
