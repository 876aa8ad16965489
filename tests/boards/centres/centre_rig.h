// A control centre that runs in the test's own process, on a board that lasts from one run to the next.
#pragma once

#include "boards/centres/centres.h"
#include "platform/text.h"
#include "tests/support/console_capture.h"
#include "tests/support/machine/board_rig.h"
#include "tests/support/scratch_folder.h"

#include <ostream>
#include <string>

namespace kaldran::test {

struct CentreRun {
    int exit_value = 0;
    std::string text; // after the banner and KPAN3's line about the board, with nothing for the clearing of a line

    bool operator==(const CentreRun&) const = default;

    friend std::ostream& operator<<(std::ostream& out, const CentreRun& run)
    {
        return out << "exit value " << run.exit_value << " after\n" << run.text;
    }
};

inline CentreRun failure(std::string_view line, std::string_view before = {})
{
    return {255, std::string(before) + std::string(line) + "\n\n"};
}

struct CentreRig : BoardRig {
    using Main = int (*)(Bus&, const Arguments&);

    Main main;
    ScratchFolder folder;

    CentreRig(Main program, std::string_view board) : BoardRig(board), main(program) {}

    CentreRun run(std::string_view options, std::string_view keys = {})
    {
        const FastTicks ticks;
        const std::vector<std::string_view> words = split(options, " ");
        const CapturedRun ran = run_captured([&] { return main(bus, Arguments(words.begin(), words.end())); }, keys);

        std::string text = ran.out;
        for (const std::string_view heading : {"Ostrel Systems Ltd\n\n", "s/n: #17\n\n"}) {
            if (const std::size_t at = text.find(heading); at != std::string::npos)
                text.erase(0, at + heading.size());
        }
        const std::string clear = "\r" + std::string(79, ' ') + "\r";
        for (std::size_t at = 0; (at = text.find(clear)) != std::string::npos;)
            text.erase(at, clear.size());
        return {ran.status & 0xFF, text};
    }

    // With the KALDRAN-30's state files in the scratch folder.
    CentreRun run30(std::string_view options, std::string_view keys = {})
    {
        const bool uses_cr_file = options.starts_with("-cre") || options.starts_with("-crs");
        const std::string here = folder.path() + "/";
        return run(std::string(options) + " -icf" + here + (uses_cr_file ? " -crf" + here : ""), keys);
    }
};

} // namespace kaldran::test
