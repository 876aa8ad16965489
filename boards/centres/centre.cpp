/*
 * Runs a control centre from its command line to its exit value. cc_main prints the banner, parses
 * the words into requests, then shows the usage or runs the program's actions. Actions report
 * failure through cc_fail, whose exception run_actions turns back into a status for the error
 * line. The display helpers share the pager and the exit value in Centre.
 */
#include "boards/centres/centre.h"

#include "boards/tool/messages.h"
#include "platform/screen.h"

namespace kaldran::boards {
namespace {

constexpr int kFailureExit = 255;
constexpr std::size_t kMostOptions = 9;
// Shifts an OptionStatus into the error codes so that Invalid lands on CC_E_OPTION (-1008) and its
// neighbours on the adjacent codes.
constexpr int kOptionStatusBase = CC_E_OPTION - static_cast<int>(OptionStatus::Invalid);

struct RunFailure {
    BoardStatus status;
};

// Stops at the first word that is refused.
BoardStatus parse_options(Centre& centre, const Rules& rules, const Arguments& arguments)
{
    for (const std::string& word : arguments) {
        if (word.size() > centre.profile.longest_option)
            return CC_E_OPTION;
        // A repeated -? is skipped here and never reaches the rules a second time.
        if (word == "-?" && centre.requests.given(Ask::Help))
            continue;
        if (const OptionStatus status = centre.requests.add(rules, word); status != OptionStatus::Accepted)
            return static_cast<BoardStatus>(kOptionStatusBase + static_cast<int>(status));
    }
    return BRD_OK;
}

BoardStatus run_actions(const CentreProgram& program)
{
    try {
        program.actions();
        return BRD_OK;
    } catch (const RunFailure& failure) {
        return failure.status;
    }
}

int show_usage(Centre& centre, const CentreProgram& program, bool paged)
{
    centre.pager.paging = paged;
    cc_usage(centre.pager, program.usage);
    return kFailureExit;
}

} // namespace

int cc_main(Centre& centre, const CentreProgram& program, const Arguments& arguments)
{
    const CentreProfile& profile = centre.profile;
    cc_put_text(centre.pager, tool_banner(pc_format("%s Control Center", profile.board_name), profile.version));
    if (arguments.empty() || arguments.size() > kMostOptions)
        return show_usage(centre, program, true);

    BoardStatus status = parse_options(centre, program.options, arguments);
    const bool paging = centre.requests.given(Ask::Paging);
    // Tested before the parse status, so a -? accepted ahead of a refused word still brings the
    // usage instead of an error. -P alone counts as a request for help too.
    if (centre.requests.given(Ask::Help) || (paging && arguments.size() == 1))
        return show_usage(centre, program, paging || profile.pages_help);

    centre.pager.paging = true;
    // A refused option keeps all actions from running.
    if (ok(status))
        status = run_actions(program);
    tool_clear_line();
    if (ok(status))
        return centre.exit_value;
    // The profile must supply error_text, whose default is null.
    print("%s\n\n", profile.error_text(status));
    return kFailureExit;
}

// Call this only from within the program's actions, since run_actions holds the catch.
void cc_fail(BoardStatus status)
{
    throw RunFailure{status};
}

void cc_require(BoardStatus status)
{
    if (!ok(status))
        cc_fail(status);
}

void cc_verify(bool reads_back)
{
    if (!reads_back)
        cc_fail(CC_E_CONTROL);
}

Port cc_io_base(const Centre& centre)
{
    return static_cast<Port>(centre.requests.value(Ask::IoBase).value_or(kDefaultIoBase));
}

void cc_end_group(Centre& centre, const std::vector<Ask>& group)
{
    if (centre.requests.any_given(group))
        centre.say("\n");
}

void cc_register_line(Centre& centre, std::string_view label, std::uint8_t value)
{
    centre.say("%-24s: %.2Xh\n", label, value);
    // The latest register shown wins: 2Ah makes the run exit with 42.
    centre.exit_value = value;
}

void cc_field_line(Centre& centre, std::string_view label, std::string_view state)
{
    // Three spaces and 21 columns make 24, so the colon lines up with cc_register_line's.
    centre.say("   %-21s: %s\n", label, state);
}

} // namespace kaldran::boards
