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
    EXPECT_THAT(std::span(image).first(6), ElementsAre(0, 0x0018, 0xFE00, 0x0001, 0xC000, 0));

    sim::ProcessorState loaded{};
    loaded.registers[kRegR0] = 0xFFFFFFF0;
    loaded.registers[kRegPc] = 0x1234;
    std::uint32_t instruction = 0;
    EXPECT_EQ(sim::load_data_path(family, image, loaded, instruction), sim::ImageOrder::None);
    EXPECT_EQ(loaded.registers[kRegR0], 0xFFFFFFF5U);
    EXPECT_EQ(loaded.registers[kRegPc], 0x31234U);
}

} // namespace
} // namespace kaldran::test
