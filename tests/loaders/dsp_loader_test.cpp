// The DSP-side loaders on the simulated processor, and what the host makes of their answers.

#include "dsp/bsf_loader_30.h"
#include "dsp/bsf_loader_32.h"
#include "dsp/bsf_loader_3x.h"
#include "dsp/coff_loader.h"
#include "loaders/dsp_loader.h"
#include "loaders/load_status.h"
#include "tests/loaders/loader_rig.h"

namespace kaldran::test {
namespace {

using namespace loaders;

// The sizes are in bytes. The 3x image of 1264 bytes makes 316 four-byte words, so poked at
// address 0 it ends well below the buffer at 0x200.
static_assert(sizeof dsp::bsf_loader_30::kWords == 1296 && sizeof dsp::bsf_loader_3x::kWords == 1264);
static_assert(sizeof dsp::bsf_loader_32::kWords == 1284 && sizeof dsp::coff_loader::kWords == 3948);

constexpr WordAddress kMailbox{2};
constexpr std::uint32_t kBuffer = 0x200;
constexpr std::uint32_t kBufferWords = 0xE00;

TEST(DspSideLoader, ChecksEveryCommand)
{
    // A byte count may reach 0xE00 * 4 = 14336 even with a sub_index of 3, while a 16-bit
    // sub_index of 2 is refused. Two halves from half 1 of 0x809FFF would run into 0x80A000; from
    // half 0 they fit in the one word.
    const struct {
        std::uint32_t command, address, sub_index, count;
        std::uint32_t result;
    } cases[] = {
        {0x103, 0x800000, 0, 1, DSPLD_E_COMMAND},
        {LDR_CMD_W32, 0x800000, 0, 0, DSPLD_E_LENGTH},
        {LDR_CMD_W32, 0x800000, 0, kBufferWords + 1, DSPLD_E_LENGTH},
        {LDR_CMD_BYTE, 0x800000, 0, kBufferWords * 4 + 1, DSPLD_E_LENGTH},
        {LDR_CMD_BYTE, 0x800000, 3, kBufferWords * 4, 0},
        {LDR_CMD_W16, 0x800000, 2, 1, DSPLD_E_LENGTH},
        {LDR_CMD_W32, 0x1000000, 0, 1, DSPLD_E_START},
        {LDR_CMD_W32, 0xFFFFFFFF, 0, 2, DSPLD_E_START},
        {LDR_CMD_W32, 0xFFFFFF, 0, 2, DSPLD_E_END},
        {LDR_CMD_W32, 0x7FFFFF, 0, 2, DSPLD_E_AREA},
        {LDR_CMD_W16, 0x809FFF, 1, 2, DSPLD_E_AREA},
        {LDR_CMD_W16, 0x809FFF, 0, 2, 0},
    };
    // One machine serves the whole table, so a refused command must leave the loader ready for the
    // next.
    TestMachine machine;
    machine.poke(WordAddress(0), dsp::bsf_loader_3x::kWords);
    machine.start_dsp();
    machine.run_dsp(100);
    EXPECT_THAT(machine.peek(kMailbox, 10), testing::ElementsAre(0x103, 0xF1, 0, 0, 0, 0, 0, 0, kBuffer, kBufferWords));

    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        // Fills words 4 to 9. Word 5, the result, starts as ~0 so that a 0 found there was written
        // for this case and is not left from an earlier one; word 4 goes from 2 back to 0 when the
        // command is done.
        machine.poke(kMailbox + 2, std::array{2U, ~0U, each.command, each.address, each.sub_index, each.count});
        machine.run_dsp(1'000'000);
        EXPECT_THAT(machine.peek(kMailbox + 2, 2), testing::ElementsAre(0, each.result));
    }
}

TEST(DspSideLoader, NoticesAByteThatIsNotKept)
{
    const Bytes file = bsf_file({{sectfile::BsfFormat::Byte, 0x880000 * 4 + 1, {0x55}}});
    EXPECT_THAT(LoaderRig(ld32_main, "32l").load(file),
                is_abandoned("DSP loader error: error writing to the DSP on-chip data"));
}

TEST(DspSideLoader, IsNotBelievedWithAStrangeGreeting)
{
    const struct {
        std::uint32_t word, real, read;
    } cases[] = {
        {1, 2, 0xFFE},                 // a mailbox that ends outside the saved RAM
        {2, 0x103, 0x102},             // ready_id
        {3, 0xF1, 0xF2},               // loader_id
        {5, 0, 1},                     // result
        {10, kBuffer, 0},              // buffer_address
        {10, kBuffer, 0x40000000},     // times four it would wrap
        {11, kBufferWords, 0},         // buffer_size
        {11, kBufferWords, 0xE01},     // a word too many
        {11, kBufferWords, 0xFFFFFF00} // the sum would wrap
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        LoaderRig rig(ld3_main, "31");
        // Works only while the word holds `real`; other values in the same word are read truly.
        // The rig is new for each case because the substitution stays in force.
        rig.misread(each.word, each.real, each.read);
        EXPECT_THAT(rig.load(bsf_file({word_section(0x809800, {1})})),
                    is_abandoned("error: invalid loader initialization"));
    }
}

TEST(DspSideLoader, IsFedWhateverBufferItNames)
{
    LoaderRig rig(ld3_main, "31");
    // With room for one word, the six bytes cannot go over in one piece. Starting at byte 3, the 1
    // fills the top byte of 0x809800, 2 to 5 the next word and 6 the low byte of the third.
    rig.misread(11, kBufferWords, 1);
    const BsfSection bytes = {sectfile::BsfFormat::Byte, 0x809800 * 4 + 3, {1, 2, 3, 4, 5, 6}};
    EXPECT_THAT(rig.load(bsf_file({bytes})), is_loaded());
    EXPECT_THAT(rig.machine.peek(WordAddress(0x809800), 3), testing::ElementsAre(0x01000000, 0x05040302, 0x06));
}

} // namespace
} // namespace kaldran::test
