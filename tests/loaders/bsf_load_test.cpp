// The five BSF loaders against the simulated boards.

#include "loaders/bsf_engine.h"
#include "tests/loaders/loader_rig.h"
#include "tests/support/dsp/test_program.h"

namespace kaldran::test {
namespace {

using namespace loaders;
using enum sectfile::BsfFormat;
using testing::ElementsAre;
using testing::HasSubstr;

// Some stretches of the board's memory, first filled with noise, and what they ought to hold.
class MemoryModel {
public:
    // The stretches are given in words. The same noise goes into the board and into the model, so
    // the two agree before anything is loaded.
    MemoryModel(TestMachine& machine, std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> stretches)
        : machine_(machine)
    {
        for (const auto& [first, words] : stretches) {
            // Stretches are kept by byte address, because sections of bytes or halfwords can begin
            // inside a word. The noise is seeded from the address, so that stretches differ from
            // one another.
            const Bytes& bytes = stretches_[first * kBytesPerWord] = noise(words * kBytesPerWord, ~first);
            for (std::uint32_t index = 0; index < words; ++index)
                machine.poke(WordAddress(first + index), load_le32(bytes, index * kBytesPerWord));
        }
    }

    // Lays a section over the expected bytes. Calls must follow the order of the sections in the
    // file, since a later one overwrites an earlier one where they meet.
    void apply(const BsfSection& section)
    {
        // `upper_bound` finds the first stretch that starts after the section, so the one before
        // it is the only one that can hold it. There must be a stretch at or below the section's
        // address.
        auto& [first, bytes] = *std::prev(stretches_.upper_bound(section.first_byte().value));
        // A section has to lie within one stretch. If it ran over the end, the copy would write
        // past the buffer.
        ASSERT_LE(section.first_byte().value - first + section.data.size(), bytes.size());
        std::ranges::copy(section.data, bytes.begin() + (section.first_byte().value - first));
    }

    // Compares every word of the stretches, including those that no section touches, so a stray
    // write by a loader shows up as well.
    void verify() const
    {
        for (const auto& [first, bytes] : stretches_) {
            for (std::uint32_t offset = 0; offset < bytes.size(); offset += kBytesPerWord) {
                const WordAddress address = to_word_address(ByteAddress(first + offset));
                ASSERT_EQ(machine_.peek(address), load_le32(bytes, offset)) << "at word " << std::hex << address.value;
            }
        }
    }

private:
    TestMachine& machine_;
    // The key is the stretch's first byte address, and the order of the map is what `apply`
    // searches by.
    std::map<std::uint32_t, Bytes> stretches_;
};

// One loader with one board that it can serve. `board_lines` is the part of the report that
// differs between pairings, up to the text about the window.
struct Pairing {
    const char* name;
    LoaderMain main;
    const char* board;
    // Empty for the boards that are set up without a configuration number.
    std::optional<int> config;
    const char* board_lines;
};

const Pairing kPairings[] = {
    {"Kload30Config0", ld30_main, "30", 0,
     "ISA I/F  : CNF_ID=#0 (1xSMP @32KB {K31 rev.1A/1B compatible})\n           "},
    {"Kload30Config3", ld30_main, "30", 3, "ISA I/F  : CNF_ID=#3 (1xSMP @16KB)\n           "},
    {"Kload30Config5", ld30_main, "30", 5, "ISA I/F  : CNF_ID=#5 (2xSMP @8KB)\n           "},
    {"Kload30aConfig4", ld30a_main, "30a", 4, "ISA I/F  : CNF_ID=#4 (2xSMP @16KB)\n           "},
    {"Kload30aConfig5", ld30a_main, "30a", 5, "ISA I/F  : CNF_ID=#5 (2xSMP @8KB)\n           "},
    {"Kload3On31", ld3_main, "31", {}, "ISA I/F  : "},
    {"Kload3On33", ld3_main, "33", {}, "ISA I/F  : "},
    {"Kload3On31z", ld3_main, "31z", {}, "ISA I/F  : "},
    {"Kload3On31m", ld3_main, "31m", {}, "ISA I/F  : "},
    {"Kload32", ld32_main, "32l", {}, "target   : KALDRAN-32L    s/n: #17\nISA I/F  : "},
    {"Kload3zOn31z", ld3z_main, "31z", {}, "target   : KALDRAN-31Z    s/n: #17\nISA I/F  : "},
    {"Kload3zOn30z", ld3z_main, "30z", {}, "target   : KALDRAN-30Z    s/n: #17\nISA I/F  : "},
};

class EveryBsfLoader : public testing::TestWithParam<Pairing> {
protected:
    LoaderRig rig{GetParam().main, GetParam().board, GetParam().config};
};

// GoogleTest needs names that are unique and made of letters, digits and underscores, which the
// pairings' names have to respect.
INSTANTIATE_TEST_SUITE_P(, EveryBsfLoader, testing::ValuesIn(kPairings),
                         [](const auto& each) { return each.param.name; });

TEST_P(EveryBsfLoader, LeavesExactlyTheFileInMemory)
{
    MemoryModel memory(rig.machine, {{0, 0x7000}, {0x800000, 0x3000}, {kOnChipRam, 0x800}});
    // Many starts and lengths fall inside a word, where the loader must keep the neighbouring
    // bytes. The first section begins at the fourth byte of word 0x800000 and, after 0x4003 bytes,
    // ends with the second byte of word 0x801801.
    const std::vector<BsfSection> sections = {
        noise_section(Byte, 0x800000 * 4 + 3, 0x4003), // more than a buffer, and the first use of the RAM
        noise_section(W16, 0x801010 * 2 + 1, 0x2001),
        noise_section(W32, 0x802020, 0xF01),
        noise_section(Byte, 0x101, 6),    // under the DSP-side loader's code
        noise_section(W16, 0x1FF1, 0x22), // out of the borrowed RAM
        noise_section(Byte, 0x7FFD, 0x8005),
        noise_section(W32, 0x5FFF, 2),
        noise_section(Byte, kOnChipRam * 4 + 1, 2),
        noise_section(W16, kOnChipRam * 2 + 2, 1),
        noise_section(W32, 0x809FFF, 1),
    };
    for (const BsfSection& section : sections)
        memory.apply(section);
    // A setting for the loader to put back, which is checked after the load.
    rig.host().page_mappers[0] = 3;

    EXPECT_THAT(rig.load(bsf_file(sections), "-bch"),
                is_loaded("\rBSF file : " + rig.shown_name() +
                          "\nsections : 10\n"
                          "load mode: using DSP RESET  (all DSP memory areas)\n"
                          "SB cycles: 16-bit\n"
                          "DSP state: <unchanged> RESET\n" +
                          GetParam().board_lines + "SMP=D800:0000(default)/->OFF   I/O=350h\n\n"));
    // Neither the sections' neighbours nor the memory that the loader borrowed may have changed.
    memory.verify();
    EXPECT_EQ(rig.host().control, 0);
    EXPECT_EQ(rig.host().page_mappers[0], 3);
    EXPECT_EQ(rig.host().smp_base, 0);
}

TEST_P(EveryBsfLoader, StartsAProgramOnTheChip)
{
    // The program multiplies the word at 1 by 6, stores the product at 2 and then branches to
    // itself, so running it for longer does no harm.
    const TestProgram program = assemble("LDP 0\n LDI @1,R0\n MPYI 6,R0\n STI R0,@2\n BR $", WordAddress(kOnChipRam));
    // Word 0 is the reset vector and leads to the program on the chip. Word 1 is the operand 7,
    // hence the 42 below.
    const Bytes file = bsf_file({word_section(0, {kOnChipRam, 7}), word_section(kOnChipRam, program.words)});

    EXPECT_THAT(rig.load(file, "-cr0").out, HasSubstr("DSP state: RUN\n"));
    rig.machine.run_dsp(100);
    EXPECT_EQ(rig.machine.peek(WordAddress(2)), 42U);
    EXPECT_EQ(rig.host().control, kControlRun);
}

TEST_P(EveryBsfLoader, EndsInResetAfterABadSection)
{
    Bytes file = bsf_file({word_section(0x100, {1}), word_section(0x200, {2})});
    // The last section has one word of data, four bytes, so the fifth byte from the end is the
    // last one of its header.
    file[file.size() - 5] = 1; // a reserved byte of the second header
    // Word 0 points to word 1, which branches to itself. The DSP is thus running when the load
    // begins, and the reset at the end can be told from the state before.
    rig.machine.poke(WordAddress(0), assemble(".word 1\n BR $").words);
    rig.machine.start_dsp();

    EXPECT_THAT(rig.load(file, "-lg -bcw"), is_abandoned("error: invalid BSF section format"));
    // The first section was written before the second header was read, and it stays.
    EXPECT_EQ(rig.machine.peek(WordAddress(0x100)), 1U);
    EXPECT_EQ(rig.host().control, 0);
}

TEST_P(EveryBsfLoader, GivesUpOnASilentDsp)
{
    // With the control port jammed the DSP cannot answer, and the section lies on the chip, where
    // the loader depends on that answer.
    rig.jam(PORT_CONTROL);
    EXPECT_THAT(rig.load(bsf_file({word_section(kOnChipRam, {1})})), is_abandoned("error: missing DSP handshaking"));
}

TEST_P(EveryBsfLoader, StopsAtAnSbError)
{
    int writes = 0;
    rig.bus.on_access = [&](BusAccess& access) {
        // The error appears at the 256th write, early in a section of 0x4000 words, so the word at
        // 0x2000 must not be reached.
        if (access.operation == BusOperation::Write && ++writes == 0x100)
            rig.host().sb_error = true;
    };
    EXPECT_THAT(rig.load(bsf_file({noise_section(W32, 0, 0x4000)}), "-cr0"), is_abandoned("error: SB access error"));
    EXPECT_EQ(rig.machine.peek(WordAddress(0x2000)), 0U);
    // The options asked for a running DSP, but a failed load leaves it in reset.
    EXPECT_EQ(rig.host().control, 0);
}

TEST(BsfLoad, HoldsTheDspAsTheModeSays)
{
    const struct {
        const char* options;
        // The control register at the loader's last write, and in `after` the register once the
        // loader has returned.
        std::uint8_t during;
        std::uint8_t after;
        const char* lines;
    } cases[] = {
        {"-lr -xi", 0, 0,
         "using DSP RESET  (excluding DSP on-chip memory)\nSB cycles: 8-bit\nDSP state: <unchanged> RESET"},
        {"-lg -bcw", kControlRun | CTL_GLOCK | kCycleWord, kControlRun,
         "using SB GLOCK (not loading DSP on-chip memory)\nSB cycles: 32-bit\nDSP state: <unchanged> RUN"},
        {"-ll", kControlRun | CTL_LOCK, kControlRun, "using SB LOCK (not loading DSP on-chip memory)\n"},
        {"-ln -bch", kControlRun | kCycleHalfWord, kControlRun, "normal SB access (not loading DSP on-chip memory)\n"},
        {"-ln -cr0", 0, kControlRun, "SB cycles: 8-bit\nDSP state: RUN"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.options);
        LoaderRig rig(ld3_main, "31");
        rig.machine.poke(WordAddress(0), assemble(".word 1\n BR $").words);
        rig.machine.start_dsp();
        std::uint8_t at_last_write = 0xFF;
        // Every write replaces the value, so what remains belongs to the last one.
        rig.bus.on_access = [&](BusAccess& access) {
            if (access.operation == BusOperation::Write)
                at_last_write = rig.host().control;
        };

        // The section on the chip comes first, so the test also shows that passing over it does
        // not stop the load: its word stays 0 while 0x100 gets its 3.
        const CapturedRun run =
            rig.load(bsf_file({word_section(kOnChipRam, {1, 2}), word_section(0x100, {3})}), each.options);
        EXPECT_THAT(run.out, HasSubstr("#1 ...\nwarning: skipping loading the DSP on-chip memory area\n\n\n"));
        EXPECT_THAT(run.out, HasSubstr(each.lines));
        EXPECT_EQ(rig.machine.peek(WordAddress(kOnChipRam)), 0U);
        EXPECT_EQ(rig.machine.peek(WordAddress(0x100)), 3U);
        EXPECT_EQ(at_last_write, each.during);
        EXPECT_EQ(rig.host().control, each.after);
    }
}

TEST(BsfLoad, CutsSectionsAtTheEdgesOfTheChip)
{
    const auto piece = [](bool on_chip, std::uint32_t byte, std::uint32_t bytes) {
        return LoadPiece{on_chip, ByteAddress(byte), bytes};
    };
    // The chip's area begins at byte 0x2000000, three bytes after the start, so eight bytes split
    // into 3 and 5.
    EXPECT_THAT(ld_cut_section({Byte, 0x1FFFFFD, 8}, kOnChipArea),
                ElementsAre(piece(false, 0x1FFFFFD, 3), piece(true, 0x2000000, 5)));
    // Word 0x809FF0 is byte 0x2027FC0, and the area ends at 0x2028000. Of the 128 bytes, 64 are on
    // the chip and 64 behind it.
    EXPECT_THAT(ld_cut_section({W32, 0x809FF0, 0x20}, kOnChipArea),
                ElementsAre(piece(true, 0x2027FC0, 64), piece(false, 0x2028000, 64)));
    // A section can cover the whole chip and gives three pieces. Here 0x14002 halfwords are
    // 0x28004 bytes, two before the area, 0x28000 in it and two after.
    EXPECT_THAT(ld_cut_section({W16, 0xFFFFFF, 0x14002}, kOnChipArea),
                ElementsAre(piece(false, 0x1FFFFFE, 2), piece(true, 0x2000000, 0x28000), piece(false, 0x2028000, 2)));
}

TEST(BsfLoad, KnowsEachBoardsAreas)
{
    const std::string outside = "error: SB address is outside of valid SB areas";
    const struct {
        LoaderMain main;
        const char* board;
        // A word address. Each case loads two words, so 0x1FFFFE still fits while 0x1FFFFF puts
        // its second word outside.
        std::uint32_t start;
        std::string error;
    } cases[] = {
        {ld3_main, "31", 0x1FFFFE, ""},
        {ld3_main, "31", 0x1FFFFF, outside},
        {ld3_main, "31", 0xC00000, ""},
        {ld3_main, "31m", 0xC00000, outside},
        {ld3_main, "31", 0x7FFFFF, outside},
        {ld3_main, "31", 0xFFFFFE, "error: section data exceed the permitted address range"},
        {ld3_main, "31", 0xFFFFFFFF, "error: data address is out of range"},
        {ld30_main, "30", 0xF00000, ""},
        {ld30_main, "30", 0xC00000, outside},
        {ld32_main, "32l", 0x20000, outside},
        {ld32_main, "32l", 0x80A000, ""},
        {ld32_main, "32l", 0x87FFFF, "DSP loader error: error writing to the DSP on-chip data"},
        {ld3z_main, "31z", 0x20000, ""},
        {ld3z_main, "31z", 0x80A000, outside},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.board << " at " << std::hex << each.start);
        LoaderRig rig(each.main, each.board);
        // The loader has to clear this error before its first access, or the good cases would fail
        // too.
        rig.host().sb_error = true; // left by an earlier program
        const CapturedRun run = rig.load(bsf_file({word_section(each.start, {5, 6})}));
        if (each.error.empty()) {
            EXPECT_THAT(run, is_loaded());
            EXPECT_THAT(rig.machine.peek(WordAddress(each.start), 2), ElementsAre(5, 6));
        } else {
            EXPECT_THAT(run, is_abandoned(each.error));
        }
    }
}

TEST(BsfLoad, RefusesDamagedFiles)
{
    LoaderRig rig(ld3_main, "31");
    const Bytes good = bsf_file({word_section(0, {1, 2})});
    // Returns a copy of the good file with an encoded header laid over it at the offset, so each
    // case starts from undamaged bytes.
    const auto with = [&good](std::size_t offset, const auto& header) {
        Bytes file = good;
        std::ranges::copy(bsf_encode(header), file.begin() + static_cast<std::ptrdiff_t>(offset));
        return file;
    };

    rig.watch();
    EXPECT_THAT(rig.run({rig.folder.path("missing")}), is_refused("error: input BSF file not found"));
    EXPECT_THAT(rig.load(ByteView(good).first(37)), is_refused("error: invalid BSF file length"));
    EXPECT_THAT(rig.load(ByteView(good).first(42)), is_refused("error: invalid BSF file format"));
    // Checked before the next loads, because these first three must fail before the board is
    // touched.
    EXPECT_EQ(rig.accesses, 0);

    EXPECT_THAT(rig.load(with(0, sectfile::BsfFileHeader{2, 46})), is_abandoned("error: unexpected end of file"));
    // In 32 bits, 0x40000002 words of four bytes wrap to 8, just the size of the data that is
    // there. The count must be checked in a way that does not wrap.
    EXPECT_THAT(rig.load(with(16, sectfile::BsfSectionHeader{W32, 0, 0x40000002})),
                is_abandoned("error: invalid BSF section format"));
}

TEST(BsfLoad, FindsRamThatDoesNotKeepItsData)
{
    LoaderRig rig(ld3_main, "31");
    rig.host().page_mappers[0] = 5;
    rig.host().selector = FLAG_DEVICE_ID0;
    // Each read comes back with bit 4 set, while writes pass unchanged. The load at 0xC00000 still
    // succeeds, and the one at 0x100 fails when its RAM is validated.
    rig.bus.on_access = [](BusAccess& access) { access.value |= access.operation == BusOperation::Read ? 0x10 : 0; };

    EXPECT_THAT(rig.load(bsf_file({word_section(0xC00000, {1})})), is_loaded());
    EXPECT_THAT(rig.load(bsf_file({word_section(0x100, {1})})), is_abandoned("error: unable to validate SB RAM area"));
    // The page mapper and the selector are put back even though the load was abandoned.
    EXPECT_EQ(rig.host().page_mappers[0], 5);
    EXPECT_EQ(rig.host().selector, FLAG_DEVICE_ID0);
}

TEST(BsfLoad, NamesABoardThatItCannotUse)
{
    const Bytes file = bsf_file({word_section(0, {1})});
    EXPECT_THAT(LoaderRig(ld3_main, "32l").load(file), is_refused("K3X-API error>> KALDRAN-3x not found"));
    EXPECT_THAT(LoaderRig(ld3_main, "31").load(file, "-ip3F8"),
                is_refused("K3X-API error>> invalid function parameter"));
    EXPECT_THAT(LoaderRig(ld32_main, "31z").load(file), is_refused("error: KALDRAN-32L not found"));
    EXPECT_THAT(LoaderRig(ld3z_main, "31z").load(file, "-ip210"),
                is_refused("error: K3Z.H>> KALDRAN-3xZ hardware error"));
    EXPECT_THAT(LoaderRig(ld3z_main, "31").load(file).out, HasSubstr("target   : unknown"));
    EXPECT_THAT(LoaderRig(ld30a_main, "30a").load(file, "-ip210"), is_refused("error: >> KALDRAN-30 hardware error"));

    // The loads from here on share one rig, and the jammed port stays in force. The last one
    // reports the configuration file and not a board that was not found, so the file is examined
    // before the probe.
    LoaderRig rig(ld30_main, "30");
    EXPECT_THAT(rig.load(file, "-imD4000"), is_refused("error: #-1 (call Ostrel Systems Ltd)"));
    rig.jam(PORT_SBPM0);
    EXPECT_THAT(rig.load(file), is_refused("error: KALDRAN-30 not found"));
    EXPECT_EQ(kK30SmpRegions.at(rig.host().smp_base).segment, kDefaultSmpSegment)
        << "the window is set before the probe";
    EXPECT_THAT(rig.load(file, "-imC8000"), is_refused("error: KALDRAN-30 not found"));
    EXPECT_EQ(kK30SmpRegions.at(rig.host().smp_base).segment, 0xC800);
    rig.folder.write("$IC$350.K30", "\6");
    EXPECT_THAT(rig.load(file), is_refused("error: invalid KALDRAN-30 ISA I/F configuration file"));
}

TEST(BsfLoad, LeavesTheWindowAsTheOptionsSay)
{
    const Bytes file = bsf_file({word_section(0, {1})});
    // Each loader is paired with the segment that it names when it turns the window off.
    for (const auto& [main, found_segment] : {std::pair(&ld3_main, "0"), std::pair(&ld3z_main, "C800")}) {
        LoaderRig rig(main, "31z");
        EXPECT_THAT(rig.load(file, "-imc8000"), is_loaded("SMP=C800:0000   I/O=350h\n\n"));
        EXPECT_EQ(kSmpSegments.at(rig.host().smp_base), 0xC800);
        // This load finds the window that the one before left at C800, and must turn it off.
        EXPECT_THAT(rig.load(file, "-im0"),
                    is_loaded(std::string("SMP=") + found_segment + ":0000/->OFF   I/O=350h\n\n"));
        EXPECT_EQ(rig.host().smp_base, 0);
    }
}

} // namespace
} // namespace kaldran::test
