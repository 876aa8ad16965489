#include "simulator/data_path.h"

#include "hardware/address.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace kaldran::sim {
namespace {

// An image is taken eight bytes at a time, as a 64-bit number in the PC's byte order.
static_assert(std::endian::native == std::endian::little);

// From AR0 to PC the data path and the instruction words number the registers in the same order.
static_assert(kScanPc - kScanAr0 == kRegPc - kRegAr0);

constexpr bool is_exponent(unsigned number)
{
    return number < kScanAr0 && number % 2 != 0;
}

// The register that the path numbers `number`, but for an exponent, which is a byte of its own.
template <typename State, typename Word>
auto& word_register(State& dsp, Word& instruction, unsigned number)
{
    if (number < kScanAr0)
        return dsp.registers[kRegR0 + number / 2];
    if (number <= kScanPc)
        return dsp.registers[kRegAr0 + number - kScanAr0];
    switch (number) {
    case kScanIns:
        return instruction;
    case kScanIdl:
        return dsp.idl;
    case kScanMpmc:
        return dsp.mpmc;
    case kScanSa0:
        return dsp.sa0;
    case kScanSa1:
        return dsp.sa1;
    case kScanPf0:
        return dsp.pf0;
    default:
        return dsp.pf1;
    }
}

std::uint32_t register_value(const ProcessorState& dsp, const std::uint32_t& instruction, unsigned number)
{
    if (is_exponent(number))
        return static_cast<std::uint8_t>(dsp.exponents[number / 2]);
    return word_register(dsp, instruction, number);
}

void set_register(ProcessorState& dsp, std::uint32_t& instruction, unsigned number, std::uint32_t value)
{
    if (is_exponent(number))
        dsp.exponents[number / 2] = static_cast<std::int8_t>(value);
    else
        word_register(dsp, instruction, number) = value;
}

// The path holds a register's bits in the opposite order to a number's. So the image is turned end for end, into a
// mirror in which every register ascends: bit p of the image is bit kMirrorTop - p of the mirror. The mirror has one
// long more than the image, so that eight bytes can be taken from any place in it.
constexpr unsigned kLongBits = 64;
constexpr unsigned kImageLongs = kScanFifoWords * kScanWordBits / kLongBits;
constexpr unsigned kMirrorTop = kImageLongs * kLongBits - 1;

using Mirror = std::array<std::uint64_t, kImageLongs + 1>;

static_assert(kImageLongs * sizeof(std::uint64_t) == sizeof(ScanImage));

// Long n of the mirror is the image's long kImageLongs - 1 - n, turned.
std::uint64_t image_long(const ScanImage& image, unsigned n)
{
    std::uint64_t bits;
    std::memcpy(&bits, &image[(kImageLongs - 1 - n) * kLongBits / kScanWordBits], sizeof bits);
    return bits;
}

void set_image_long(ScanImage& image, unsigned n, std::uint64_t bits)
{
    std::memcpy(&image[(kImageLongs - 1 - n) * kLongBits / kScanWordBits], &bits, sizeof bits);
}

// An image and its mirror, as this thread turned them last. Captures and loads follow each other with images that
// differ in a few registers, so only the longs that have changed are turned again; what is turned is the same either
// way. All zeros is an image and its mirror too.
struct TurnedImage {
    ScanImage image{};
    Mirror mirror{};
};

constinit thread_local TurnedImage turned;

// Only the longs that hold a layout's registers are turned; the others may hold what another image left there.
template <typename Layout>
const Mirror& mirror_of(const ScanImage& image, const Layout& layout)
{
    TurnedImage& last = turned;
    layout.for_each_long([&](unsigned n) {
        const std::uint64_t bits = image_long(image, n);
        if (bits != image_long(last.image, n)) {
            set_image_long(last.image, n, bits);
            last.mirror[n] = scan_bits_reversed(bits);
        }
    });
    return last.mirror;
}

// The longs that hold no register stay 0.
template <typename Layout>
ScanImage image_of(const Mirror& mirror, const Layout& layout)
{
    TurnedImage& last = turned;
    ScanImage image{};
    layout.for_each_long([&](unsigned n) {
        if (mirror[n] != last.mirror[n]) {
            last.mirror[n] = mirror[n];
            set_image_long(last.image, n, scan_bits_reversed(mirror[n]));
        }
        set_image_long(image, n, image_long(last.image, n));
    });
    return image;
}

// Neighbouring bits of a register that are also neighbours in the path, and where they lie in the mirror.
struct Piece {
    std::uint16_t byte = 0;     // of the mirror, where eight bytes are taken that hold the piece
    std::uint8_t shift = 0;     // the place of the piece in those bytes
    std::uint8_t number = 0;    // ScanRegister
    std::uint8_t first_bit = 0; // of the register
    std::uint32_t mask = 0;     // the register's bits in the piece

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

// A register is one descending run of the path, which skips the bits that `held` leaves out.
template <typename Visit>
constexpr void for_each_piece(const ScanFamily& family, const Visit& visit)
{
    for (unsigned number = 0; number < kScanRegisterCount; ++number) {
        const ScanField& field = family.fields[number];
        unsigned place = field.top;
        for (std::uint32_t held = field.held; held != 0;) {
            const auto first_bit = static_cast<unsigned>(std::countr_zero(held));
            const auto width = static_cast<unsigned>(std::countr_one(held >> first_bit));
            const std::uint32_t mask = UINT32_MAX >> (kWordBits - width) << first_bit;
            const unsigned bit = kMirrorTop - place;
            visit(Piece{static_cast<std::uint16_t>(bit / 8), static_cast<std::uint8_t>(bit % 8),
                        static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(first_bit), mask});
            place -= width;
            held &= ~mask;
        }
    }
}

constexpr unsigned piece_count(const ScanFamily& family)
{
    unsigned count = 0;
    for_each_piece(family, [&](const Piece&) { ++count; });
    return count;
}

// A word of a capture and the control bits that it shows set in it.
struct ControlMark {
    std::uint8_t word = 0;
    std::uint16_t bits = 0;
};

// One call for each entry of a table, written out.
template <typename Table, typename Visit, std::size_t... n>
void visit_each(const Table& table, const Visit& visit, std::index_sequence<n...>)
{
    (visit(table[n]), ...);
}

// The layout of a family of the tables is worked out while compiling, so that each piece becomes a few instructions
// with its places built in.
template <DspFamily kFamily>
struct KnownLayout {
    static constexpr const ScanFamily& family = scan_family(kFamily);

    static constexpr auto pieces = [] {
        std::array<Piece, piece_count(family)> all{};
        unsigned count = 0;
        for_each_piece(family, [&](const Piece& piece) { all[count++] = piece; });
        return all;
    }();

    // The longs of the mirror that pieces reach.
    static constexpr auto reached = [] {
        std::array<bool, kImageLongs> reached_longs{};
        for (const Piece& piece : pieces) {
            const unsigned bit = piece.byte * 8U + piece.shift;
            reached_longs[bit / kLongBits] = true;
            reached_longs[(bit + static_cast<unsigned>(std::popcount(piece.mask)) - 1) / kLongBits] = true;
        }
        return reached_longs;
    }();

    static constexpr auto longs = [] {
        std::array<unsigned, std::ranges::count(reached, true)> numbers{};
        unsigned count = 0;
        for (unsigned n = 0; n < kImageLongs; ++n) {
            if (reached[n])
                numbers[count++] = n;
        }
        return numbers;
    }();

    // The words of a capture that hold the control bits it shows set, and those bits.
    static constexpr auto marked = [] {
        std::array<std::uint16_t, kScanFifoWords> bits{};
        for (const unsigned place : std::span(family.control_bits).subspan(kScanResetBit + 1))
            bits[place / kScanWordBits] |= static_cast<std::uint16_t>(1U << place % kScanWordBits);
        return bits;
    }();

    static constexpr auto marks = [] {
        std::array<ControlMark, kScanFifoWords - std::ranges::count(marked, 0)> all{};
        unsigned count = 0;
        for (unsigned word = 0; word < kScanFifoWords; ++word) {
            if (marked[word] != 0)
                all[count++] = {static_cast<std::uint8_t>(word), marked[word]};
        }
        return all;
    }();

    template <typename Visit>
    static void for_each(const Visit& visit)
    {
        visit_each(pieces, visit, std::make_index_sequence<pieces.size()>());
    }

    static void mark_control_bits(ScanImage& image)
    {
        const auto set = [&](const ControlMark& mark) { image[mark.word] |= mark.bits; };
        visit_each(marks, set, std::make_index_sequence<marks.size()>());
    }

    template <typename Visit>
    static void for_each_long(const Visit& visit)
    {
        visit_each(longs, visit, std::make_index_sequence<longs.size()>());
    }
};

// One that a caller makes up is laid out again for each image, and all its longs are turned.
struct MadeUpLayout {
    const ScanFamily& family;

    template <typename Visit>
    void for_each(const Visit& visit) const
    {
        for_each_piece(family, visit);
    }

    template <typename Visit>
    static void for_each_long(const Visit& visit)
    {
        for (unsigned n = 0; n < kImageLongs; ++n)
            visit(n);
    }

    void mark_control_bits(ScanImage& image) const
    {
        for (const unsigned place : std::span(family.control_bits).subspan(kScanResetBit + 1))
            image[place / kScanWordBits] |= static_cast<std::uint16_t>(1U << place % kScanWordBits);
    }
};

template <typename Use>
auto with_layout(const ScanFamily& family, const Use& use)
{
    if (&family == &scan_family(DspFamily::Qdsp30))
        return use(KnownLayout<DspFamily::Qdsp30>{});
    if (&family == &scan_family(DspFamily::Qdsp31))
        return use(KnownLayout<DspFamily::Qdsp31>{});
    if (&family == &scan_family(DspFamily::Qdsp32))
        return use(KnownLayout<DspFamily::Qdsp32>{});
    return use(MadeUpLayout{family});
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
    const bool injects = std::ranges::none_of(inject_bits, [&](unsigned place) { return is_set(image, place); });
    return injects ? ImageOrder::Execute : ImageOrder::None;
}

// Flattened, so that each piece of a family's own layout comes down to a few instructions with its places built in.
template <typename Layout>
[[gnu::flatten]] ScanImage registers_in_image(const Layout& layout, const ProcessorState& dsp,
                                              std::uint32_t instruction)
{
    Mirror mirror{};
    layout.for_each(
        [&](const Piece& piece) { piece.put_into(mirror, register_value(dsp, instruction, piece.number)); });
    return image_of(mirror, layout);
}

template <typename Layout>
[[gnu::flatten]] void registers_from_image(const Layout& layout, const ScanImage& image, ProcessorState& dsp,
                                           std::uint32_t& instruction)
{
    const Mirror& mirror = mirror_of(image, layout);
    layout.for_each([&](const Piece& piece) {
        const std::uint32_t kept = register_value(dsp, instruction, piece.number) & ~piece.mask;
        set_register(dsp, instruction, piece.number, kept | piece.taken_from(mirror));
    });
}

} // namespace

ScanImage capture_data_path(const ScanFamily& family, const ProcessorState& dsp, std::uint32_t instruction)
{
    return with_layout(family, [&](const auto& layout) {
        ScanImage image = registers_in_image(layout, dsp, instruction);
        layout.mark_control_bits(image);
        return image;
    });
}

ImageOrder load_data_path(const ScanFamily& family, const ScanImage& image, ProcessorState& dsp,
                          std::uint32_t& instruction)
{
    with_layout(family, [&](const auto& layout) { registers_from_image(layout, image, dsp, instruction); });
    return order_of(family, image);
}

} // namespace kaldran::sim
