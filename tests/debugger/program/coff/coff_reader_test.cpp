/*
 * Builds object files in memory with coff_write, some of them then damaged or cut short, and reads
 * them back through coff_read_object. The sample from program() has a section for each way in
 * which the reader loads, initializes, clears or skips one. Load supplies the reader's hooks and
 * records what passes through them: symbols, messages, write and clear requests in order, and the
 * memory that results. Tests compare these records with the sample or expect a certain CoffError.
 */
#include "debugger/program/coff/coff_reader.h"
#include "debugger/program/coff/coff_writer.h"
#include "platform/format.h"

#include <map>
#include <numeric>
#include <random>

#include <gmock/gmock.h>

namespace kaldran::debugger {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Words = std::vector<std::uint32_t>;
using Memory = std::map<std::uint32_t, std::uint32_t>;

CoffOutputSection section(const std::string& name, std::uint32_t address, std::uint32_t flags, Words words)
{
    // Taken before the words are moved away, since the vector's size cannot be relied on
    // afterwards.
    const auto size = static_cast<std::uint32_t>(words.size());
    return {{.name = name, .load_address = WordAddress(address), .size = size, .flags = flags}, std::move(words)};
}

CoffOutput program(CoffLayout layout = {})
{
    CoffOutput output{layout};
    output.opt_header = CoffOptHeader{.entry_point = WordAddress(0x41)};
    // A .cinit record is a count, an address and that many words. The records for 0x200 and 0x210
    // load; the count 0 then ends the table, so the one for 0x220 must never reach memory. The
    // sections at 0x300 are all to be skipped, and any word found there gives away a mistake. The
    // .copy section has the same copy flag as .cinit, which is loaded all the same.
    output.sections = {
        section(".cinit", 0, kCoffSectionCopy | kCoffSectionData, {3, 0x200, 7, 8, 9, 1, 0x210, 6, 0, 1, 0x220, 5}),
        section(".coefficients", 0x40, kCoffSectionText, {0x11223344, 2}),
        section(".bss", 0x200, kCoffSectionBss, Words(4)),
        section(".dummy", 0x300, kCoffSectionDummy, {1}),
        section(".noload", 0x300, kCoffSectionNoLoad, {1}),
        section(".copy", 0x300, kCoffSectionCopy, {1}),
        section(".empty", 0x300, kCoffSectionData, {}),
    };
    // A line number of 0 marks the start of a function, and its address field then holds a symbol
    // index, here 1 for _long_function.
    output.sections[1].lines = {{WordAddress(1), 0}, {WordAddress(0x41), 3}};
    // The name eight_ch just fills the eight bytes of a symbol entry, without a closing null;
    // _long_function has to go to the string table. Section numbers count from 1, so 2 is
    // .coefficients.
    output.symbols = {
        {{.name = "eight_ch", .value = 5}},
        {{"_long_function", 0, 0x40, 2, 0x24, StorageClass::External}, CoffAux{.size = 2}},
    };
    return output;
}

// Reads a file the way a program does, and keeps all that the reader hands over.
struct Load {
    CoffObject object;
    CoffHooks hooks;
    std::vector<CoffEntry> symbols;
    // Holds the last value written to each address. The order of writes is visible only in
    // `requests`.
    Memory memory;
    std::vector<std::string> requests;
    std::string messages;
    bool target_fails = false;

    // The hooks capture this object's address, so a Load must stay where it was made: the hooks of
    // a copy would still fill the first one.
    Load()
    {
        hooks.read_symbols = [this] { return read_symbols(); };
        hooks.message = [this](std::string_view text) { messages += text; };
        hooks.clear = [this](const CoffSectionHeader& header) {
            requests.push_back(pc_format("clear %lx %ld", header.load_address, header.size));
            return !target_fails;
        };
        hooks.write = [this](const CoffSectionHeader&, WordAddress address, std::span<const std::uint32_t> words) {
            // Noted before the result is known, so a refused write is listed too. The address is
            // hexadecimal and the count decimal.
            requests.push_back(pc_format("%lx %ld", address, words.size()));
            for (const std::uint32_t word : words)
                memory[address.value++] = word;
            return !target_fails;
        };
    }

    bool read_symbols()
    {
        // The `next` of an entry leads past its auxiliary entries, so the index moves by two after
        // a symbol that has one. The header must have been read by the time the reader calls this.
        for (std::uint32_t index = 0; index < object.header.symbol_count; index = symbols.back().next) {
            const auto entry = coff_read_symbol(object, index);
            if (!entry)
                return false;
            symbols.push_back(*entry);
        }
        return true;
    }

    CoffError read(Bytes file)
    {
        // Only the file is replaced. Symbols, memory, requests and messages of an earlier read
        // stay and are added to.
        object.file = std::move(file);
        return coff_read_object(object, hooks);
    }
};

TEST(CoffReader, EveryLayoutLoadsAlike)
{
    for (const CoffVersion version : {CoffVersion::Coff0, CoffVersion::Coff1, CoffVersion::Coff2}) {
        for (const bool swapped : {false, true}) {
            Load load;
            ASSERT_EQ(load.read(coff_write(program({version, swapped}))), CoffError::None);
            EXPECT_EQ(load.object.opt_header.value().entry_point.value, 0x41U);
            EXPECT_EQ(load.memory,
                      (Memory{{0x40, 0x11223344}, {0x41, 2}, {0x200, 7}, {0x201, 8}, {0x202, 9}, {0x210, 6}}));
            // The three symbols are two names and one auxiliary entry, which counts as a symbol of
            // its own. The 29 bytes are the two long names with their nulls, 14 + 15, without the
            // table's four-byte length.
            EXPECT_EQ(load.messages, pc_format("   3 symbols.  String table size=29\n"
                                               "   7 sections, %s format, little-E data\n   No reloc\n"
                                               "   Loading <.coefficients>, addr=0x40, size=0x2.\n"
                                               "   Autoinitialization from <.cinit>\n.",
                                               swapped ? "swapped" : "unswapped"));

            ASSERT_EQ(load.symbols.size(), 2U);
            EXPECT_EQ(load.symbols[0].symbol.name, "eight_ch");
            EXPECT_EQ(load.symbols[1].symbol.name, "_long_function");
            // The sample sets no line offset; the writer fills it in from where it places the line
            // entries.
            const auto lines = coff_read_lines(load.object, load.symbols[1].aux.line_offset, 2).value();
            EXPECT_EQ(std::tuple(lines[0].address.value, lines[1].address.value, lines[1].line),
                      std::tuple(1U, 0x41U, 3));
        }
    }
}

TEST(CoffReader, BssIsClearedOnlyOnRequestAndBeforeItsInitialValues)
{
    Load load;
    load.hooks.clear_bss = true;
    ASSERT_EQ(load.read(coff_write(program())), CoffError::None);
    // The .cinit section comes first in the file but is written last. If the clearing of 200H to
    // 203H came after it, the three initial values there would be lost.
    EXPECT_THAT(load.requests, ElementsAre("40 2", "clear 200 4", "200 3", "210 1"));
}

TEST(CoffReader, DataMoveInChunksThatMayEndAnywhereInACinitRecord)
{
    // The second record's count ends the first chunk, and its data run over into the third.
    Words table(127 + 2 + 130 + 1);
    // Each word first gets its own index as its value, which lets the last check tell where a word
    // came from. The counts and addresses are put in afterwards.
    std::iota(table.begin(), table.end(), 0);
    table[0] = 125;
    table[1] = 0x2000;
    table[127] = 130;
    table[128] = 0x3000;
    table.back() = 0;

    CoffOutput output;
    output.sections = {section(".data", 0x1000, 0, Words(276)), section(".cinit", 0, kCoffSectionCopy, table)};
    Load load;
    ASSERT_EQ(load.read(coff_write(output)), CoffError::None);
    // Data move 128 words at a time, so 276 words make 128, 128 and 20. In the table, the first
    // chunk ends with word 127, the second count. The second chunk gives its address and 127 data
    // words, and the third the last three, at 0x3000 + 127 = 0x307F.
    EXPECT_THAT(load.requests, ElementsAre("1000 128", "1080 128", "1100 20", "2000 125", "3000 127", "307f 3"));
    EXPECT_EQ(load.memory[0x3000 + 129], 258U);
}

TEST(CoffReader, AFileWithoutAnOptionalHeaderHasNoEntryPoint)
{
    Load load;
    ASSERT_EQ(load.read(coff_write(program())), CoffError::None);
    CoffOutput output = program();
    output.opt_header.reset();
    // The same Load reads both files, so an optional header left over from the first would show.
    ASSERT_EQ(load.read(coff_write(output)), CoffError::None);
    EXPECT_FALSE(load.object.opt_header);
}

TEST(CoffReader, TellsWhatIsWrongWithAFile)
{
    // The file header takes 22 bytes, the optional header 28 and each section header 48. The first
    // section header is that of .cinit, the second that of .coefficients.
    constexpr std::size_t kSections = 22 + 28;
    constexpr std::size_t kText = kSections + 48;
    const Bytes good = coff_write(program());
    const std::size_t symbols = load_le32(good, 8);
    // The data offset stands 20 bytes into a section header, behind the name, two addresses and
    // the size.
    const std::size_t cinit = load_le32(good, kSections + 20);

    struct Damage {
        std::string_view what;
        std::size_t offset;
        std::uint16_t value;
        CoffError error;
    };
    // Each case overwrites 16 bits, often the upper half of a larger field. A size of 0x40000002
    // words is 0x100000008 bytes, which in 32 bits would wrap to 8, the true size. The string
    // table has 4 + 29 = 33 bytes, so offset 33 is the first one outside. The value 0x0202 keeps
    // the storage class in its low byte and claims two auxiliary entries where one is left.
    const Damage cases[] = {
        {"version word", 0, 0x00C3, CoffError::Version},
        {"target id", 20, 0x0094, CoffError::Version},
        {"big-endian data", 18, 0x0200, CoffError::ByteOrder},
        {"section count", 2, 0xFFFF, CoffError::Read},
        {"optional header size", 16, 0xFFFF, CoffError::Read},
        {"section name offset", kText + 4, 0x7FFF, CoffError::Read},
        {"section size", kText + 16, 0x7FFF, CoffError::Read},
        {"section size that wraps in bytes", kText + 18, 0x4000, CoffError::Read},
        {"data offset", kText + 22, 0xFFFF, CoffError::Read},
        {"cinit count", cinit + 2, 0xFFFF, CoffError::Read},
        {"string table length", symbols + 3 * 18 + 2, 0xFFFF, CoffError::Read},
        {"symbol name offset", symbols + 18 + 4, 33, CoffError::Symbols},
        {"auxiliary count", symbols + 18 + 16, 0x0202, CoffError::Symbols},
    };
    for (const Damage& damage : cases) {
        Bytes file = good;
        store_le16(file, damage.offset, damage.value);
        EXPECT_EQ(Load().read(file), damage.error) << damage.what;
    }

    EXPECT_EQ(coff_error_text(CoffError::ByteOrder), "\rObject file endianess conflicts with target");
    EXPECT_EQ(coff_error_text(CoffError::Version), "\rInvalid object file");
}

TEST(CoffReader, StopsAtTheFirstWriteThatFails)
{
    Load load;
    load.target_fails = true;
    EXPECT_EQ(coff_error_text(load.read(coff_write(program()))), "\rCheck memory map");
    EXPECT_THAT(load.requests, ElementsAre("40 2"));
}

TEST(CoffReader, WritesNothingWhenOnlySymbolsAreWanted)
{
    Load load;
    // Without a write hook no section is loaded, and the request to clear .bss is not carried out
    // either.
    load.hooks.write = nullptr;
    load.hooks.clear_bss = true;
    ASSERT_EQ(load.read(coff_write(program())), CoffError::None);
    EXPECT_EQ(load.symbols.size(), 2U);
    EXPECT_THAT(load.requests, IsEmpty());
}

TEST(CoffReader, EmuloadReadsOnlyTheOldestVersionInEitherByteOrder)
{
    const auto read = [](const Bytes& file) {
        Load load;
        load.hooks.dialect = kCoffEmuloadDialect;
        load.hooks.read_symbols = nullptr;
        return load.read(file);
    };
    CoffOutput output = program({CoffVersion::Coff0, true});
    output.header.flags = kCoffFileBigEndian;
    EXPECT_EQ(read(coff_write(output)), CoffError::None);
    EXPECT_EQ(read(coff_write(program({CoffVersion::Coff1}))), CoffError::Version);

    // A version 0 file may begin with either of two words. The usual dialect takes both, while
    // this one refuses the word stored here.
    Bytes other_word = coff_write(program({CoffVersion::Coff0}));
    store_le16(other_word, 0, kCoff0VersionWord);
    EXPECT_EQ(read(other_word), CoffError::Version);
    EXPECT_EQ(Load().read(other_word), CoffError::None);
}

TEST(CoffReader, EveryTruncationIsAnError)
{
    const Bytes good = coff_write(program());
    // Goes from the empty file up to the one that lacks its last byte; the whole file is not among
    // them.
    for (auto end = good.begin(); end != good.end(); ++end)
        EXPECT_NE(Load().read(Bytes(good.begin(), end)), CoffError::None) << end - good.begin();
}

TEST(CoffReader, ADamagedFileNeverYieldsMoreThanItHolds)
{
    // The fixed seed makes a failing round come back in every run.
    std::mt19937 random(1);
    const Bytes good = coff_write(program());
    for (int round = 0; round < 20000; ++round) {
        Bytes file = good;
        // About half of the bytes become 0xFF, which makes counts and offsets huge more often than
        // random values would.
        for (int count = 0; count < 4; ++count)
            file[random() % file.size()] = static_cast<std::uint8_t>(random() % 2 != 0 ? random() : 0xFF);

        Load load;
        // The damage may hit a byte that does not matter, so either outcome is allowed; only the
        // amounts read are checked.
        static_cast<void>(load.read(file));
        ASSERT_LE(load.symbols.size() * kCoffSymbolSize, file.size());
        // Damaged sections may all point at the same data, so the limit is the file's size once
        // for each section.
        ASSERT_LE(load.memory.size() * kBytesPerWord, file.size() * load.object.sections.size());
        for (const CoffEntry& entry : load.symbols)
            ASSERT_FALSE(coff_read_lines(load.object, entry.aux.line_offset, UINT32_MAX));
    }
}

TEST(CoffReader, AClearedSectionTableLoadsNothing)
{
    Load load;
    ASSERT_EQ(load.read(coff_write(program())), CoffError::None);
    load.requests.clear();
    util_clear_section_table(load.object);
    // The table keeps its seven entries; what is cleared is whatever would make them load.
    EXPECT_EQ(load.object.sections.size(), 7);
    EXPECT_EQ(coff_load_sections(load.object, load.hooks), CoffError::None);
    EXPECT_THAT(load.requests, IsEmpty());
}

} // namespace
} // namespace kaldran::debugger
