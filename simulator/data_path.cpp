#include "simulator/data_path.h"

#include "hardware/address.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace kaldran::sim {
namespace {

// An image is taken eight bytes at a time, as a 64-bit number in the PC's byte order.
static_assert(std::endian::native == std::endian::little);

// By ScanRegister.
using RegisterValues = std::array<std::uint32_t, kScanRegisterCount>;

// From AR0 to PC the data path and the instruction words number the registers in the same order.
static_assert(kScanPc - kScanAr0 == kRegPc - kRegAr0);

RegisterValues values_of(const ProcessorState& dsp, std::uint32_t instruction)
{
    RegisterValues values;
    for (unsigned n = 0; n < dsp.exponents.size(); ++n) {
        values[kScanR0 + 2 * n] = dsp.registers[kRegR0 + n];
        values[kScanE0 + 2 * n] = static_cast<std::uint8_t>(dsp.exponents[n]);
    }
    std::copy(&dsp.registers[kRegAr0], &dsp.registers[kRegPc + 1], &values[kScanAr0]);
    values[kScanIns] = instruction;
    values[kScanIdl] = dsp.idl;
    values[kScanMpmc] = dsp.mpmc;
    values[kScanSa0] = dsp.sa0;
    values[kScanSa1] = dsp.sa1;
    values[kScanPf0] = dsp.pf0;
    values[kScanPf1] = dsp.pf1;
    return values;
}

void store_values(const RegisterValues& values, ProcessorState& dsp, std::uint32_t& instruction)
{
    for (unsigned n = 0; n < dsp.exponents.size(); ++n) {
        dsp.registers[kRegR0 + n] = values[kScanR0 + 2 * n];
        dsp.exponents[n] = static_cast<std::int8_t>(values[kScanE0 + 2 * n]);
    }
    std::copy(&values[kScanAr0], &values[kScanPc + 1], &dsp.registers[kRegAr0]);
    instruction = values[kScanIns];
    dsp.idl = values[kScanIdl];
    dsp.mpmc = values[kScanMpmc];
    dsp.sa0 = values[kScanSa0];
    dsp.sa1 = values[kScanSa1];
    dsp.pf0 = values[kScanPf0];
    dsp.pf1 = values[kScanPf1];
}

// The path holds a register's bits in the opposite order to a number's. So the image is turned end for end, into a
// mirror in which every register ascends: bit p of the image is bit kMirrorTop - p of the mirror. The mirror has one
// long more than the image, so that eight bytes can be taken from any place in it.
constexpr unsigned kLongBits = 64;
constexpr unsigned kImageLongs = kScanFifoWords * kScanWordBits / kLongBits;
constexpr unsigned kMirrorTop = kImageLongs * kLongBits - 1;

using Mirror = std::array<std::uint64_t, kImageLongs + 1>;

static_assert(kImageLongs * sizeof(std::uint64_t) == sizeof(ScanImage));

constexpr std::uint64_t reversed(std::uint64_t value)
{
    value = (value >> 1 & 0x5555'5555'5555'5555) | (value & 0x5555'5555'5555'5555) << 1;
    value = (value >> 2 & 0x3333'3333'3333'3333) | (value & 0x3333'3333'3333'3333) << 2;
    value = (value >> 4 & 0x0F0F'0F0F'0F0F'0F0F) | (value & 0x0F0F'0F0F'0F0F'0F0F) << 4;
    value = (value >> 8 & 0x00FF'00FF'00FF'00FF) | (value & 0x00FF'00FF'00FF'00FF) << 8;
    value = (value >> 16 & 0x0000'FFFF'0000'FFFF) | (value & 0x0000'FFFF'0000'FFFF) << 16;
    return std::rotl(value, 32);
}

// The longs of the mirror that hold registers. Only they are turned; the others stay 0.
struct LongRange {
    unsigned first = kImageLongs;
    unsigned last = 0;
};

Mirror mirror_of(const ScanImage& image, LongRange range)
{
    Mirror mirror{};
    for (unsigned n = range.first; n <= range.last; ++n) {
        std::uint64_t bits;
        std::memcpy(&bits, &image[(kImageLongs - 1 - n) * kLongBits / kScanWordBits], sizeof bits);
        mirror[n] = reversed(bits);
    }
    return mirror;
}

ScanImage image_of(const Mirror& mirror, LongRange range)
{
    ScanImage image{};
    for (unsigned n = range.first; n <= range.last; ++n) {
        const std::uint64_t bits = reversed(mirror[n]);
        std::memcpy(&image[(kImageLongs - 1 - n) * kLongBits / kScanWordBits], &bits, sizeof bits);
    }
    return image;
}

// Neighbouring bits of a register that are also neighbours in the path, and where they lie in the mirror.
struct Piece {
    std::uint16_t byte;      // of the mirror, where eight bytes are taken that hold the piece
    std::uint8_t shift;      // the place of the piece in those bytes
    std::uint8_t number;     // ScanRegister
    std::uint8_t first_bit;  // of the register
    std::uint32_t mask;      // the register's bits in the piece

    std::uint32_t taken_from(const Mirror& mirror) const
    {
        std::uint64_t bytes;
        std::memcpy(&bytes, reinterpret_cast<const std::uint8_t*>(mirror.data()) + byte, sizeof bytes);
        return static_cast<std::uint32_t>(bytes >> shift << first_bit) & mask;
    }

    void put_into(Mirror& mirror, std::uint32_t value) const
    {
        std::uint8_t* const place = reinterpret_cast<std::uint8_t*>(mirror.data()) + byte;
        std::uint64_t bytes;
        std::memcpy(&bytes, place, sizeof bytes);
        bytes |= std::uint64_t{value & mask} >> first_bit << shift;
        std::memcpy(place, &bytes, sizeof bytes);
    }
};

// Where a family's path holds the registers, worked out once. A register that the path holds whole is one piece; the
// others may keep bits that the path does not hold.
struct PathLayout {
    const ScanFamily* family;
    std::vector<Piece> whole;
    std::vector<Piece> parts;
    LongRange longs;
};

// A register is one descending run of the path, which skips the bits that `held` leaves out.
PathLayout layout_of(const ScanFamily& family)
{
    PathLayout layout{&family, {}, {}, {}};
    for (unsigned number = 0; number < kScanRegisterCount; ++number) {
        const ScanField& field = family.fields[number];
        unsigned place = field.top;
        for (std::uint32_t held = field.held; held != 0;) {
            const auto first_bit = static_cast<unsigned>(std::countr_zero(held));
            const auto width = static_cast<unsigned>(std::countr_one(held >> first_bit));
            const std::uint32_t mask = UINT32_MAX >> (kWordBits - width) << first_bit;
            const unsigned bit = kMirrorTop - place;
            const Piece piece{static_cast<std::uint16_t>(bit / 8), static_cast<std::uint8_t>(bit % 8),
                              static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(first_bit), mask};
            (mask == UINT32_MAX ? layout.whole : layout.parts).push_back(piece);
            layout.longs.first = std::min(layout.longs.first, bit / kLongBits);
            layout.longs.last = std::max(layout.longs.last, (bit + width - 1) / kLongBits);
            place -= width;
            held &= ~mask;
        }
    }
    return layout;
}

// The families' own layouts are kept; one that a caller makes up is laid out again for each image.
template <typename Use>
auto with_layout(const ScanFamily& family, const Use& use)
{
    static const std::array known{layout_of(scan_family(DspFamily::Qdsp30)), layout_of(scan_family(DspFamily::Qdsp31)),
                                  layout_of(scan_family(DspFamily::Qdsp32))};
    for (const PathLayout& layout : known) {
        if (layout.family == &family)
            return use(layout);
    }
    return use(layout_of(family));
}

bool is_set(const ScanImage& image, unsigned place)
{
    return (image[place / kScanWordBits] >> place % kScanWordBits & 1) != 0;
}

ImageOrder order_of(const ScanFamily& family, const ScanImage& image)
{
    if (is_set(image, family.control_bits[kScanResetBit]))
        return ImageOrder::Reset;
    const auto inject_bits = std::span(family.control_bits).subspan(kScanFirstInjectBit);
    return std::ranges::none_of(inject_bits, [&](unsigned place) { return is_set(image, place); })
               ? ImageOrder::Execute
               : ImageOrder::None;
}

} // namespace

ScanImage capture_data_path(const ScanFamily& family, const ProcessorState& dsp, std::uint32_t instruction)
{
    const RegisterValues values = values_of(dsp, instruction);
    ScanImage image = with_layout(family, [&](const PathLayout& layout) {
        Mirror mirror{};
        for (const auto* pieces : {&layout.whole, &layout.parts}) {
            for (const Piece& piece : *pieces)
                piece.put_into(mirror, values[piece.number]);
        }
        return image_of(mirror, layout.longs);
    });
    for (const unsigned place : std::span(family.control_bits).subspan(kScanResetBit + 1))
        image[place / kScanWordBits] |= static_cast<std::uint16_t>(1U << place % kScanWordBits);
    return image;
}

ImageOrder load_data_path(const ScanFamily& family, const ScanImage& image, ProcessorState& dsp,
                          std::uint32_t& instruction)
{
    RegisterValues values = values_of(dsp, instruction);
    with_layout(family, [&](const PathLayout& layout) {
        const Mirror mirror = mirror_of(image, layout.longs);
        for (const Piece& piece : layout.whole)
            values[piece.number] = piece.taken_from(mirror);
        for (const Piece& piece : layout.parts)
            values[piece.number] = (values[piece.number] & ~piece.mask) | piece.taken_from(mirror);
    });
    store_values(values, dsp, instruction);
    return order_of(family, image);
}

} // namespace kaldran::sim
