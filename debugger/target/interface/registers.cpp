// Register requests, the register cache, and the processor's instruction cache, which is reached through registers.
#include "debugger/target/interface/handlers.h"

namespace kaldran::debugger {
namespace {

// An extended-precision register is an exponent byte on top of a 32-bit part, left-aligned in two words.
constexpr unsigned kExponentBits = 8;
constexpr unsigned kExponentShift = kWordBits - kExponentBits;

constexpr std::uint32_t kCacheFrozen = 1U << 10; // in ST
constexpr std::uint32_t kCacheEnabled = 1U << 11;
constexpr std::uint32_t kSegmentStartMask = 0xFFFFE0;
constexpr std::uint32_t kSegmentWords = 32;
constexpr unsigned kSegmentCount = 2;

bool is_extended(std::uint16_t number)
{
    return number >= kExtendedRegisters && number <= kLastExtendedRegister;
}

bool access_failed(Target& target, std::uint32_t number, std::uint32_t classes = TGT_ERRC_REGISTER)
{
    return tgt_error_set(target, TargetErrorCode::RegisterAccess, classes, number);
}

bool fill_register_cache(Target& target)
{
    TargetState& state = target.state;
    if (state.registers_valid)
        return true;
    if (!emu_request(target.emu, EMU_READ_REGS, {.last_register = kScanRegisterCount - 1, .buffer = state.registers}))
        return access_failed(target, 0);
    state.registers_valid = has_option(target, TGT_OPT_REG_CACHE);
    return true;
}

bool write_registers(Target& target, std::uint16_t first, std::span<std::uint32_t> values)
{
    const auto last = static_cast<std::uint16_t>(first + values.size() - 1);
    return emu_request(target.emu, EMU_WRITE_REGS, {.first_register = first, .last_register = last, .buffer = values});
}

bool begin_access(Target& target, TargetRequest& request)
{
    const std::uint16_t number = request.first_register;
    request.last_register = number;
    const bool known = number < kScanRegisterCount || is_extended(number) || number == kClockRegister ||
                       number == kHostCounterRegister;
    if (!known || request.buffer.size() < (is_extended(number) ? 2U : 1U))
        return tgt_error_set(target, TargetErrorCode::InvalidRegister, TGT_ERRC_REGISTER, number);
    return tgt_halt_for_access(target);
}

} // namespace

bool tgt_read_reg(Target& target, TargetCode /*code*/, TargetRequest& request)
{
    if (!begin_access(target, request))
        return false;
    TargetState& state = target.state;
    const std::uint16_t number = request.first_register;

    if (number == kHostCounterRegister) {
        request.buffer[0] = state.host_counter;
        return true;
    }
    if (number == kClockRegister) {
        const bool read = emu_request(target.emu, EMU_READ_CYCLES, {.buffer = {&state.clock, 1}});
        request.buffer[0] = state.clock;
        return read || access_failed(target, number);
    }
    if (!fill_register_cache(target))
        return false;
    if (is_extended(number)) {
        const auto pair = std::span(state.registers).subspan(number - kExtendedRegisters, 2);
        request.buffer[0] = pair[1] << kExponentShift | pair[0] >> kExponentBits;
        request.buffer[1] = pair[0] << kExponentShift;
    } else {
        request.buffer[0] = state.registers[number];
    }
    return true;
}

bool tgt_write_reg(Target& target, TargetCode code, TargetRequest& request)
{
    if (!begin_access(target, request))
        return false;
    const std::uint16_t number = request.first_register;
    const std::span<std::uint32_t> value = request.buffer;

    if (number < kScanRegisterCount) {
        tgt_notice_push(target, code, TargetErrorCode::RegisterWritten, number);
        return write_registers(target, number, value.first(1)) || access_failed(target, number);
    }
    if (is_extended(number)) {
        const auto first = static_cast<std::uint16_t>(number - kExtendedRegisters);
        std::array pair = {value[0] << kExponentBits | value[1] >> kExponentShift, value[0] >> kExponentShift};
        return write_registers(target, first, pair) || access_failed(target, first);
    }
    (number == kClockRegister ? target.state.clock : target.state.host_counter) = value[0];
    return true;
}

namespace {

// Only the registers that say where the cache stands are read, unless the register cache holds them all already.
bool read_cache_state(Target& target, std::span<std::uint32_t> registers)
{
    if (target.state.registers_valid)
        return true;
    const auto read = [&](unsigned first, unsigned count) {
        const auto values = registers.subspan(first, count);
        const auto last = static_cast<std::uint16_t>(first + count - 1);
        return emu_request(
            target.emu, EMU_READ_REGS,
            {.first_register = static_cast<std::uint16_t>(first), .last_register = last, .buffer = values});
    };
    if (read(kScanSt, 1) && ((registers[kScanSt] & kCacheEnabled) == 0 || read(kScanSa0, kSegmentCount * 2)))
        return true;
    return access_failed(target, 0);
}

} // namespace

std::optional<bool> tgt_cache_invalidate(Target& target, WordAddress first, WordAddress last)
{
    if (!has_option(target, TGT_OPT_CACHE_FLUSH))
        return false;
    std::array registers = target.state.registers;
    if (!read_cache_state(target, registers))
        return std::nullopt;
    target.state.registers_valid = false;
    if ((registers[kScanSt] & kCacheEnabled) == 0)
        return false;

    bool hit = false;
    for (unsigned segment = 0; segment < kSegmentCount; ++segment) {
        const WordAddress start(registers[kScanSa0 + segment] & kSegmentStartMask);
        if (WordRange{start, start + (kSegmentWords - 1)}.overlaps({first, last})) {
            registers[kScanPf0 + segment] = 0;
            hit = true;
        }
    }
    if (hit && (registers[kScanSt] & kCacheFrozen) == 0 &&
        !write_registers(target, kScanPf0, std::span(registers).subspan(kScanPf0, kSegmentCount))) {
        access_failed(target, 0, TGT_ERRC_CACHE);
        return std::nullopt;
    }
    return hit;
}

} // namespace kaldran::debugger
