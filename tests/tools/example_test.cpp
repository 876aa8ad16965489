// The example is compiled by hand, so nothing but these tests holds its assembly to its C source.
#include "debugger/program/coff/coff_reader.h"
#include "hardware/instruction_word.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tests/support/machine/test_machine.h"
#include "tests/support/scratch_folder.h"

#include <map>

#include <gmock/gmock.h>

namespace kaldran::debugger {
namespace {

std::vector<std::string> lines_of(const std::string& name)
{
    return test::lines_of_file(test::source_path("examples/demo/" + name));
}

TEST(Example, EveryLineDirectiveQuotesItsSourceLine)
{
    for (const std::string stem : {"demo", "filter"}) {
        const std::vector<std::string> source = lines_of(stem + ".c");
        int directives = 0;
        for (const std::string& line : lines_of(stem + ".asm")) {
            const std::vector<std::string_view> words = split(line, " ");
            if (words.empty() || words[0] != ".line")
                continue;
            ++directives;
            // The quote starts at word 3, after .line, the number and one more word. Its words are
            // looked for one by one, so the source's spacing does not matter, and the added dots
            // match a quote cut short with "...".
            for (const std::string_view quoted : std::span(words).subspan(3))
                EXPECT_THAT(source.at(std::stoul(std::string(words[1])) - 1) + "...", testing::HasSubstr(quoted))
                    << line;
        }
        // Without this, a file with no directives would pass unchecked.
        EXPECT_GT(directives, 0);
    }
}

// DSP floats have the exponent in the top byte, then a sign and a fraction: 02200000h is 1.25 *
// 2^2 = 5, and 03E00000h is -1.25 * 2^3 = -10. Zero has the exponent -128, so it is 80000000h.
TEST(Example, ComputesWhatItsSourceSays)
{
    test::TestMachine machine;
    CoffObject object{read_file(test::build_path("examples/demo.out")).value()};
    CoffHooks hooks;
    // Sections go straight into the test machine's memory, where the DSP then runs them.
    hooks.write = [&machine](const CoffSectionHeader&, WordAddress address, std::span<const std::uint32_t> words) {
        machine.poke(address, words);
        return true;
    };
    ASSERT_EQ(coff_read_object(object, hooks), CoffError::None);
    std::map<std::string, WordAddress> at;
    // Following next steps over auxiliary entries; the loop ends when the reader returns no
    // symbol.
    for (auto entry = coff_read_symbol(object, 0); entry; entry = coff_read_symbol(object, entry->next))
        at[entry->symbol.name] = WordAddress(entry->symbol.value);

    machine.start_dsp();
    machine.run_dsp(100000);

    EXPECT_EQ(machine.reg(kRegPc), at["C$$EXIT"].value + 1);
    EXPECT_EQ(machine.reg(kRegSp), 0x3000U);
    EXPECT_EQ(machine.peek(at["_calls"]), 5U);
    // 0, 1, 5, 10, 10, 4, -4 and -10
    EXPECT_THAT(machine.peek(at["_output"], 8), testing::ElementsAre(0x80000000, 0, 0x02200000, 0x03200000, 0x03200000,
                                                                     0x02000000, 0x01800000, 0x03E00000));
    // LOUD, finished with a trend of -1, and a peak of 10
    EXPECT_THAT(machine.peek(at["_summary"] + 1, 3), testing::ElementsAre(2, 0b1111, 0x03200000));
}

} // namespace
} // namespace kaldran::debugger
