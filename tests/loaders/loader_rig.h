// A loader that runs in the test's own process, on a board that lasts from one run to the next.
#pragma once

#include "boards/access/k30_config.h"
#include "boards/access/k30_state_files.h"
#include "loaders/loaders.h"
#include "platform/text.h"
#include "tests/support/bsf/bsf_builder.h"
#include "tests/support/console_capture.h"
#include "tests/support/machine/board_rig.h"
#include "tests/support/scratch_folder.h"

#include <gmock/gmock.h>

namespace kaldran::test {

constexpr std::uint32_t kOnChipRam = 0x809800;

using LoaderMain = int (*)(Bus&, const Arguments&);

struct LoaderRig : BoardRig {
    LoaderMain main;
    ScratchFolder folder;
    Arguments standing_options;

    // A KALDRAN-30 is given the configuration.
    LoaderRig(LoaderMain program, std::string_view board, std::optional<int> config = std::nullopt)
        : BoardRig(board), main(program)
    {
        if (!board.starts_with("30") || board == "30z")
            return;
        standing_options = {"-icf" + folder.path() + "/"};
        boards::K30BoardState state{{bus}, board == "30a" ? kK30ARevision : kK30Revision};
        const auto configure = [&] { return k30_configure_isa_if(state, config.value_or(0)); };
        const FastTicks ticks;
        EXPECT_EQ(run_captured(configure).status, boards::BRD_OK);
        EXPECT_TRUE(ok(k30_save_config(state, boards::k30_ic_file(folder.path() + "/", kDefaultIoBase))));
    }

    CapturedRun run(const Arguments& arguments, std::string_view keys = {})
    {
        const FastTicks ticks(0, 100);
        return run_captured([&] { return main(bus, arguments); }, keys);
    }

    CapturedRun load(ByteView file, std::string_view options = {})
    {
        Arguments arguments = {folder.write("in.dat", file)};
        for (const std::string_view option : split(options, " "))
            arguments.emplace_back(option);
        arguments.insert(arguments.end(), standing_options.begin(), standing_options.end());
        return run(arguments);
    }

    std::string shown_name() const { return to_upper(folder.path("in.dat")); }

    // From now on the host reads `value` from a word in the first page of the window, if the word holds `instead_of`.
    void misread(std::uint32_t word, std::uint32_t instead_of, std::uint32_t value)
    {
        bus.on_access = [=, this](BusAccess& access) {
            const std::uint32_t byte = access.address - segment_address(kDefaultSmpSegment, word * kBytesPerWord).value;
            if (access.operation == BusOperation::Read && byte < kBytesPerWord &&
                machine.peek(WordAddress(word)) == instead_of)
                access.value = value >> byte * 8;
        };
    }
};

// A run that has failed before it touched the board, and one that has failed later.
inline auto is_refused(const std::string& line)
{
    return testing::FieldsAre(1, testing::EndsWith("\r" + line + "\n\n"), "");
}

inline auto is_abandoned(const std::string& line)
{
    return testing::FieldsAre(1, testing::EndsWith("\r" + line + "\n       DSP is put to the RESET state\n\n"), "");
}

inline auto is_loaded(const std::string& report_end = "\n\n")
{
    return testing::FieldsAre(0, testing::EndsWith(report_end), "");
}

} // namespace kaldran::test
