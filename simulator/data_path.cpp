#include "simulator/data_path.h"

#include "hardware/address.h"

#include <algorithm>
#include <bit>

namespace kaldran::sim {
namespace {

// By ScanRegister.
using RegisterValues = std::array<std::uint32_t, kScanRegisterCount>;

// From AR0 to PC the data path and the instruction words number the registers in the same order.
static_assert(kScanPc - kScanAr0 == kRegPc - kRegAr0);

RegisterValues values_of(const ProcessorState& dsp, std::uint32_t instruction)
{
    RegisterValues values{};
    for (unsigned n = 0; n < dsp.exponents.size(); ++n) {
        values[kScanR0 + 2 * n] = dsp.registers[kRegR0 + n];
        values[kScanE0 + 2 * n] = static_cast<std::uint8_t>(dsp.exponents[n]);
    }
    std::copy(&dsp.registers[kRegAr0], &dsp.registers[kRegPc + 1], &values[kScanAr0]);
    std::ranges::copy(std::array{instruction, dsp.idl, dsp.mpmc, dsp.sa0, dsp.sa1, dsp.pf0, dsp.pf1},
                      &values[kScanIns]);
    return values;
}

void store_values(const RegisterValues& values, ProcessorState& dsp, std::uint32_t& instruction)
{
    for (unsigned n = 0; n < dsp.exponents.size(); ++n) {
        dsp.registers[kRegR0 + n] = values[kScanR0 + 2 * n];
        dsp.exponents[n] = static_cast<std::int8_t>(values[kScanE0 + 2 * n]);
    }
    std::copy(&values[kScanAr0], &values[kScanPc + 1], &dsp.registers[kRegAr0]);
    unsigned number = kScanIns;
    for (std::uint32_t* value : {&instruction, &dsp.idl, &dsp.mpmc, &dsp.sa0, &dsp.sa1, &dsp.pf0, &dsp.pf1})
        *value = values[number++];
}

constexpr std::uint32_t reversed(std::uint32_t value)
{
    value = (value >> 1 & 0x55555555) | (value & 0x55555555) << 1;
    value = (value >> 2 & 0x33333333) | (value & 0x33333333) << 2;
    value = (value >> 4 & 0x0F0F0F0F) | (value & 0x0F0F0F0F) << 4;
    value = (value >> 8 & 0x00FF00FF) | (value & 0x00FF00FF) << 8;
    return std::rotl(value, 16);
}

// Neighbouring bits of a register that are also neighbours in the path, where they lie in the opposite order.
struct BitRun {
    unsigned first_bit;
    unsigned width;
    unsigned lowest_place;

    std::uint32_t mask() const { return UINT32_MAX >> (kWordBits - width); }
    std::uint32_t turned(std::uint32_t bits) const { return reversed(bits) >> (kWordBits - width); }
};

template <typename Visit>
void for_each_run(const ScanField& field, const Visit& visit)
{
    unsigned above = field.top + 1U;
    for (std::uint32_t held = field.held; held != 0;) {
        const unsigned first_bit = std::countr_zero(held);
        const unsigned width = std::countr_one(held >> first_bit);
        above -= width;
        const BitRun run{first_bit, width, above};
        visit(run);
        held &= ~(run.mask() << first_bit);
    }
}

// 32 bits from any place on lie in at most three words of an image.
constexpr unsigned kWindowWords = 3;

void set_bits(ScanImage& image, unsigned place, std::uint32_t bits)
{
    const std::uint64_t window = std::uint64_t{bits} << place % kScanWordBits;
    for (unsigned i = 0; i < kWindowWords; ++i)
        image[place / kScanWordBits + i] |= static_cast<std::uint16_t>(window >> i * kScanWordBits);
}

std::uint32_t bits_at(const ScanImage& image, unsigned place)
{
    std::uint64_t window = 0;
    for (unsigned i = 0; i < kWindowWords; ++i)
        window |= std::uint64_t{image[place / kScanWordBits + i]} << i * kScanWordBits;
    return static_cast<std::uint32_t>(window >> place % kScanWordBits);
}

ImageOrder order_of(const ScanFamily& family, const ScanImage& image)
{
    const auto is_set = [&](unsigned place) { return (bits_at(image, place) & 1) != 0; };
    if (is_set(family.control_bits[kScanResetBit]))
        return ImageOrder::Reset;
    const auto inject_bits = std::span(family.control_bits).subspan(kScanFirstInjectBit);
    return std::ranges::none_of(inject_bits, is_set) ? ImageOrder::Execute : ImageOrder::None;
}

} // namespace

ScanImage capture_data_path(const ScanFamily& family, const ProcessorState& dsp, std::uint32_t instruction)
{
    const RegisterValues values = values_of(dsp, instruction);
    ScanImage image{};
    for (unsigned number = 0; number < kScanRegisterCount; ++number) {
        for_each_run(family.fields[number], [&](const BitRun& run) {
            set_bits(image, run.lowest_place, run.turned(values[number] >> run.first_bit));
        });
    }
    for (const unsigned place : std::span(family.control_bits).subspan(kScanResetBit + 1))
        set_bits(image, place, 1);
    return image;
}

ImageOrder load_data_path(const ScanFamily& family, const ScanImage& image, ProcessorState& dsp,
                          std::uint32_t& instruction)
{
    RegisterValues values = values_of(dsp, instruction);
    for (unsigned number = 0; number < kScanRegisterCount; ++number) {
        values[number] &= ~family.fields[number].held;
        for_each_run(family.fields[number], [&](const BitRun& run) {
            values[number] |= run.turned(bits_at(image, run.lowest_place)) << run.first_bit;
        });
    }
    store_values(values, dsp, instruction);
    return order_of(family, image);
}

} // namespace kaldran::sim
