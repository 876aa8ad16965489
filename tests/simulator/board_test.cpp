// The host interface of each model, through the bus.
#include "tests/simulator/board.h"

#include <numeric>

#include <gmock/gmock.h>

namespace kaldran::test {
namespace {

using testing::ElementsAre;

// A 32-bit read that nothing answers comes back with all its bits set.
constexpr std::uint32_t kNothing = 0xFFFFFFFF;

TEST(BoardChoice, NamesAModelAndItsBases)
{
    // The model name may be in either case and the ports are hexadecimal without a prefix: the
    // board's base first, then the emuctl's.
    const sim::BoardChoice choice = sim::parse_board_choice("30A@2a0,280").value();
    EXPECT_EQ(choice.model->name, "30a");
    EXPECT_EQ(choice.io_base, 0x2A0);
    EXPECT_EQ(choice.emuctl_base, 0x280);
    // These fail for different reasons, among them a missing "@", a dangling comma, a third port
    // and a sign. "31@10350" would turn into the valid 350 if it were cut to 16 bits.
    for (const char* bad : {"", "3", "31@", "31@x", "31@350,", "31,240", "31@350,240,1", "31@-1", "31@10350", "31@400"})
        EXPECT_FALSE(sim::parse_board_choice(bad)) << bad;
}

TEST(Board, EachModelHasItsIdAndItsFlagRegisters)
{
    // A row without a third value gets 0 there, which stands for a model with no optional
    // register.
    const struct {
        const char* model;
        std::uint8_t id;
        std::uint8_t optional_register;
    } cases[] = {
        {"30", 0x30, FLAG_DPRAM_BASE},
        {"30a", 0x30, FLAG_DPRAM_BASE},
        {"30z", 0x25},
        {"31", 0x01},
        {"31z", 0x24},
        {"31m", 0x51, FLAG_ECC_BASE},
        {"32l", 0x26, FLAG_ECC_BASE},
        {"33", 0x04, FLAG_COMPAT},
    };
    for (const auto& [model, id, optional_register] : cases) {
        SCOPED_TRACE(model);
        Board board(model);
        // The write must have no effect: the ID register still has to give the model's own ID
        // below.
        board.set_flag(FLAG_DEVICE_ID1, 0x55);
        EXPECT_EQ(board.flag(FLAG_DEVICE_ID0), 0x17);
        EXPECT_EQ(board.flag(FLAG_DEVICE_ID1), id);
        for (const std::uint8_t selector : {FLAG_DPRAM_BASE, FLAG_ECC_BASE, FLAG_COMPAT, std::uint8_t{0x77}}) {
            // A register that exists gives the 1 back, and a selector the model lacks reads 0.
            // 0x77 belongs to no model in the table.
            board.set_flag(selector, 1);
            EXPECT_EQ(board.flag(selector), selector == optional_register ? 1 : 0);
        }
    }
}

TEST(Board, AnswersOnlyAtItsOwnPorts)
{
    TestMachine machine("31@300,280");
    Bus& bus = machine.bus();
    // The low byte lands on the lower port, so 0x1234 puts 0x34 at 0x300 and 0x12 at 0x301. The
    // byte write then replaces the 0x12, which makes 0x5634.
    bus.out16(0x300, 0x1234);
    bus.out8(0x301, 0x56);
    bus.out16(0x302, 0x00F0);
    EXPECT_EQ(bus.in16(0x300), 0x5634);
    EXPECT_EQ(bus.in8(0x302), 0xF0);
    // 0x2FE and 0x304 lie just outside the board's own ports. 0x700 differs from 0x300 in one
    // address bit, so a decoder that dropped the high bits would answer there.
    for (const Port port : {Port{0x350}, Port{0x304}, Port{0x700}, Port{0x240}, Port{0x2FE}})
        EXPECT_EQ(bus.in16(port), 0xFFFF) << port;

    // 0xA80 is the emuctl base 0x280 plus 0x800. The port written decides and not the data: a 0 to
    // 0xA81 takes the answer away, and a 0 to 0xA80 brings it back.
    EXPECT_EQ(bus.in8(0xA80), kEmcOnboard);
    bus.out8(0xA81, 0);
    EXPECT_EQ(bus.in8(0xA80), 0);
    bus.out8(0xA80, 0);
    EXPECT_EQ(bus.in8(0xA80), kEmcOnboard);
}

TEST(Board, AnEccAnswersOnlyWhereItIsAllocated)
{
    Board board("32l");
    EXPECT_EQ(board.bus().in16(0x240 + SCANREG_MODE), 0xFFFF);
    // Index 5 allocates the ECC at 0x280 and index 7, further down, at 0x340. Before the first
    // allocation 0x240 reads as an empty bus, and it still does afterwards.
    board.set_flag(FLAG_ECC_BASE, 5);
    board.bus().out16(0x280 + SCANREG_MODE, 5);
    EXPECT_EQ(board.bus().in16(0x280 + SCANREG_REVISION), 1);
    EXPECT_EQ(board.bus().in16(0x240 + SCANREG_MODE), 0xFFFF);

    // At 340h it lies over the board's ports, which must still be able to take it away again.
    board.set_flag(FLAG_ECC_BASE, 7);
    EXPECT_EQ(board.flag(FLAG_ECC_BASE), 7);
}

// A bank reaches every port at its offsets that the bus reaches: the controller's own, a board's just beyond them, and
// the ports that both decode.
TEST(Board, APortBankReachesWhatTheBusReaches)
{
    // The bases are 0x20 apart, so offset 0x20 in the controller's bank is the board's port 0x350.
    TestMachine beside("31@350,330");
    const PortBank controller = beside.bus().port_bank(0x330);
    controller.write(SCANREG_MODE, 5);
    EXPECT_EQ(controller.read(SCANREG_REVISION), 1);
    controller.write(0x20, 0x1234);
    EXPECT_EQ(beside.bus().in16(0x350), 0x1234);
    EXPECT_EQ(controller.write_then_read(0x20, 0x0042, 0x20), 0x0042);
    EXPECT_EQ(beside.bus().port_bank(0x350).read(PORT_SBPM0), 0x0042);

    Board over("32l");
    over.set_flag(FLAG_ECC_BASE, 7);
    const PortBank shared = over.bus().port_bank(0x340);
    EXPECT_EQ(shared.fifo_words, nullptr); // the bus's own bank, access by access
    // Offset SCANREG_PATHEND from 0x340 and bus port 0x350 are one port, which the board and the
    // ECC both decode, so bank and bus have to agree on its value.
    shared.write(SCANREG_PATHEND, 0x0105);
    EXPECT_EQ(shared.read(SCANREG_PATHEND), over.bus().in16(0x350));
    EXPECT_EQ(over.bus().in16(0x350), 0x0105);
    shared.write(SCANREG_MODE, 5);
    EXPECT_EQ(shared.read(SCANREG_REVISION), 1);
}

TEST(Board, TheWindowShowsOnePageInThePcsByteOrder)
{
    Board board;
    // With no window open the write is lost and the read finds nothing, but the status stays 0:
    // this is not an SB error.
    board.bus().write32(kWindow, 1);
    EXPECT_EQ(board.bus().read32(kWindow), kNothing);
    EXPECT_EQ(board.flag(FLAG_SYS_STATUS), 0);

    // A page here is 0x8000 bytes or 0x2000 words, so page 3 begins at word 0x6000.
    board.open_window(3);
    // Bytes 4 to 7 become 44 33 22 11, then byte 5 becomes AA. The last write puts BB in byte 7
    // and CC in byte 8, across the word boundary, which leaves 0xBB22AA44 and 0xCC.
    board.bus().write32(kWindow + 4, 0x11223344);
    board.bus().write8(kWindow + 5, 0xAA);
    board.bus().write16(kWindow + 7, 0xCCBB);
    EXPECT_THAT(board.peek(WordAddress(0x6000), 3), ElementsAre(0, 0xBB22AA44, 0xCC));

    // Two bytes lie inside the window and two past its end. The inner half is kept, the outer half
    // reads as FFFF, and word 0x8000, where page 4 begins, stays untouched.
    board.bus().write32(kWindow + 0x7FFE, 0x11223344);
    EXPECT_EQ(board.bus().read32(kWindow + 0x7FFE), 0xFFFF3344);
    EXPECT_EQ(board.peek(WordAddress(0x8000)), 0U);
}

TEST(Board, AnAccessOutsideTheSbAreasIsAnSbError)
{
    // Pages sit on both sides of a limit: on the 31, page 0xFF ends at word 0x1FFFFF and page
    // 0x100 begins at 0x200000.
    const struct {
        const char* model;
        std::uint16_t page;
        bool answers;
    } cases[] = {
        {"31", 0x0FF, true},  {"31", 0x100, false}, {"31", 0x400, false},  {"31", 0x600, true},  {"31", 0x800, false},
        {"33", 0x080, false}, {"33", 0x7FF, true},  {"31z", 0x7FF, false}, {"32l", 0x01F, true}, {"31", 0xFFFF, false},
    };
    for (const auto& [model, page, answers] : cases) {
        SCOPED_TRACE(testing::Message() << model << " page " << page);
        Board board(model);
        board.open_window(page);
        board.bus().write32(kWindow, 7);
        EXPECT_EQ(board.bus().read32(kWindow), answers ? 7 : kNothing);
        EXPECT_EQ(board.flag(FLAG_SYS_STATUS), answers ? 0 : SYS_SB_ERROR);
        // The clear is aimed 0xF above its named selector and must still work, and the result is
        // read through FLAG_K31_STATUS instead of FLAG_SYS_STATUS.
        board.set_flag(FLAG_CLR_SB_ERROR + 0xF, 0);
        EXPECT_EQ(board.flag(FLAG_K31_STATUS), 0);
    }
}

TEST(Kaldran30, IsConfiguredOnlyByAWholeValidImage)
{
    Board board("30");
    // Comparing with the full mask demands every bit of kIcfgConfigured, not just one of them.
    const auto configured = [&board] { return (board.flag(FLAG_ICFG_CTRL) & kIcfgConfigured) == kIcfgConfigured; };
    board.open_window();
    EXPECT_EQ(board.bus().read32(kWindow), kNothing);

    IsaImage image = isa_config_image(2);
    // One byte short is not enough. The next download opens with the handshake again, so the bits
    // left from this one must not shift the whole image that follows.
    board.download(std::span(image).first(kIsaImageBytes - 1));
    EXPECT_FALSE(configured());
    board.download(image);
    EXPECT_TRUE(configured());
    EXPECT_EQ(board.bus().read32(kWindow), 0U);

    // A single wrong bit makes the image invalid, and the configuration that was in force is lost
    // with it: the window stops answering.
    image[100] ^= 1;
    board.download(image);
    EXPECT_FALSE(configured());
    EXPECT_EQ(board.bus().read32(kWindow), kNothing);
}

TEST(Kaldran30, EchoesTheBitBeforeTheLast)
{
    Board board("30");
    board.download({});
    bool previous = false;
    for (const bool bit : {true, true, false, true, false, false}) {
        board.set_flag(FLAG_ICFG_DATA, bit);
        // After the handshake the echo starts at 0 and runs one bit behind: sending 1, 1, 0 echoes
        // 0, 1, 1.
        EXPECT_EQ(board.flag(FLAG_ICFG_CTRL), kIcfgControl | (previous ? kIcfgEcho : 0));
        previous = bit;
    }
}

TEST(Kaldran30, ABlockRunsAcrossTwoWindowsWithTheirOwnPages)
{
    for (const auto& [model, index] : {std::pair{"30", 21}, std::pair{"30a", 10}}) {
        Board board(model);
        board.download(isa_config_image(5));
        board.set_flag(FLAG_SMP_BASE, static_cast<std::uint8_t>(index));
        // Each window shows 0x2000 bytes or 0x800 words here, so page 1 ends at word 0xFFF and
        // page 0x1E00 begins at word 0xF00000.
        board.bus().out16(kDefaultIoBase + PORT_SBPM0, 1);
        board.bus().out16(kDefaultIoBase + PORT_SBPM1, 0x1E00);

        std::array<std::uint8_t, 8> bytes{};
        std::iota(bytes.begin(), bytes.end(), 1);
        // The block starts four bytes before the end of the first window, so bytes 1 to 4 fill the
        // last word of its page and bytes 5 to 8 the first word of the other.
        board.bus().write_block(kWindow + 0x1FFC, bytes);
        EXPECT_EQ(board.peek(WordAddress(0xFFF)), 0x04030201U) << model;
        EXPECT_EQ(board.peek(WordAddress(0xF00000)), 0x08070605U) << model;
        EXPECT_EQ(board.bus().read32(kWindow + 0x4000), kNothing) << model;
    }
}

TEST(Kaldran30, TheDpramWindowNeedsNoConfiguration)
{
    const struct {
        const char* model;
        std::uint8_t base;
        std::uint32_t adapter_address;
        std::uint32_t dsp_address;
    } cases[] = {
        {"30", 0x1C, 0xD4004, 0x804001},
        {"30", 0x0C, 0xD4004, 0x805001},
        {"30", 0x84, 0xD4004, 0x805001},
        {"30a", 0x09, 0xD4004, 0x804001},
    };
    for (const auto& [model, base, adapter_address, dsp_address] : cases) {
        Board board(model);
        // The unused bits are written as ones and must read back as zeros. No image is downloaded
        // before the access, which is the point of the test.
        board.set_flag(FLAG_DPRAM_BASE, base | kDpramUnusedBits);
        EXPECT_EQ(board.flag(FLAG_DPRAM_BASE), base);
        board.bus().write32({adapter_address}, 42);
        EXPECT_EQ(board.peek(WordAddress(dsp_address)), 42U) << model << " " << int{base};
    }
}

} // namespace
} // namespace kaldran::test
