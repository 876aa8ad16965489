// The registers in the data path, for a layout that is none of the families'.
#include "simulator/data_path.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kaldran::test {
namespace {

using testing::ElementsAre;

// R0 holds bits 0 and 2 at places 20 and 19, PC its upper half from place 79 down, and the control bits lie at 40-48.
ScanFamily made_up_family()
{
    ScanFamily family;
    family.control_bits = {40, 41, 42, 43, 44, 45, 46, 47, 48};
    // Held bits are laid out downwards from `top`, lowest first: bit 0 of R0 goes to place 20 and
    // bit 2 to place 19. Bit 1 is not held and takes up no place.
    family.fields[kScanR0] = {.top = 20, .held = 0x5};
    family.fields[kScanPc] = {.top = 79, .held = 0xFFFF0000};
    return family;
}

TEST(DataPath, AFamilyOfTheCallersOwnHasItsRegistersWhereItsTableSays)
{
    const ScanFamily family = made_up_family();
    sim::ProcessorState dsp{};
    dsp.registers[kRegR0] = 0x7;
    dsp.registers[kRegPc] = 0x30000;
    const sim::ScanImage image = sim::capture_data_path(family, dsp, 0);
    // Place 20 is bit 4 of word 1, so R0 gives 0x0018. Control places 41 to 48 are set and 40 is
    // clear, hence 0xFE00 and 0x0001. Bits 16 and 17 of PC go to places 79 and 78, which makes
    // 0xC000.
    EXPECT_THAT(std::span(image).first(6), ElementsAre(0, 0x0018, 0xFE00, 0x0001, 0xC000, 0));

    sim::ProcessorState loaded{};
    // Loading replaces just the held bits. R0 gains bits 0 and 2 and becomes FFFFFFF5; PC keeps
    // its low half 1234 beneath the 3 from the image.
    loaded.registers[kRegR0] = 0xFFFFFFF0;
    loaded.registers[kRegPc] = 0x1234;
    std::uint32_t instruction = 0;
    EXPECT_EQ(sim::load_data_path(family, image, loaded, instruction), sim::ImageOrder::None);
    EXPECT_EQ(loaded.registers[kRegR0], 0xFFFFFFF5U);
    EXPECT_EQ(loaded.registers[kRegPc], 0x31234U);
}

// A program may work with machines of several families, one image after another.
TEST(DataPath, AnImageOwesNothingToTheImagesBeforeIt)
{
    sim::ProcessorState ones{};
    ones.registers.fill(UINT32_MAX);
    ones.exponents.fill(-1);
    sim::ScanImage all_set;
    all_set.fill(0xFFFF);
    constexpr DspFamily kFamilies[] = {DspFamily::Qdsp30, DspFamily::Qdsp31, DspFamily::Qdsp32};

    for (const DspFamily family : kFamilies) {
        const ScanFamily& layout = scan_family(family);
        sim::ScanImage expected{};
        // An image of an all-zero state still has every control bit set except the first in the
        // list.
        for (const unsigned place : std::span(layout.control_bits).subspan(1))
            expected[place / 16] |= static_cast<std::uint16_t>(1U << place % 16);
        // Captures full of ones come first, so that a bit left over from any family's image would
        // show up in the comparison.
        for (const DspFamily before : kFamilies)
            static_cast<void>(sim::capture_data_path(scan_family(before), ones, UINT32_MAX));
        EXPECT_EQ(sim::capture_data_path(layout, sim::ProcessorState{}, 0), expected);

        // The target starts as all ones, so a register that the load failed to write could not
        // pass as 0.
        sim::ProcessorState loaded = ones;
        std::uint32_t instruction = UINT32_MAX;
        for (const DspFamily before : kFamilies) {
            sim::ProcessorState scratch{};
            static_cast<void>(sim::load_data_path(scan_family(before), all_set, scratch, instruction));
        }
        EXPECT_EQ(sim::load_data_path(layout, expected, loaded, instruction), sim::ImageOrder::None);
        EXPECT_EQ(loaded.registers[kRegR0], 0U);
        EXPECT_EQ(loaded.registers[kRegAr0], 0U);
        EXPECT_EQ(loaded.registers[kRegPc], 0U);
        EXPECT_EQ(loaded.exponents[7], 0);
        EXPECT_EQ(instruction, 0U);
    }
}

} // namespace
} // namespace kaldran::test
