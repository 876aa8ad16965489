// BSF files through the loaders. An input's first byte chooses the loader and its options.
#include "loaders/loaders.h"
#include "tests/fuzz/harness/bsf_input.h"
#include "tests/support/machine/test_machine.h"

namespace kaldran::test {

FuzzSetup fuzz_setup()
{
    FuzzSetup setup;
    for (const std::string& file : bsf_seeds()) {
        // The values 0, 1 and 2 give every file to each of the three loaders, all with the first
        // option.
        for (const char choice : {'\0', '\1', '\2'})
            setup.seeds.push_back(choice + file);
    }
    return setup;
}

void fuzz_one(ByteView input)
{
    // Made on the first run and kept, so a load meets what earlier ones left on its board.
    static struct {
        TestMachine machine;
        int (*load)(Bus&, const Arguments&);
    } boards[] = {{TestMachine("31"), loaders::ld3_main},
                  {TestMachine("32l"), loaders::ld32_main},
                  {TestMachine("31z"), loaders::ld3z_main}};
    constexpr const char* kOptions[] = {"-lr", "-xi", "-lg", "-ll", "-ln", "-bcb", "-bch"};

    InputReader reader(input);
    const std::size_t choice = reader.byte();
    write_file("input.bsf", bsf_file_from(reader.rest()));
    // The remainder picks the loader and the quotient the option: 7 gives 7 % 3 = 1, ld32_main,
    // and 7 / 3 = 2, "-lg".
    auto& [machine, load] = boards[choice % std::size(boards)];
    load(machine.bus(), {"input", kOptions[choice / std::size(boards) % std::size(kOptions)]});
}

} // namespace kaldran::test
