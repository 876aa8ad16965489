/*
 * Turns the command line into LoadOptions in two stages. The words are first gathered as requests
 * against one rule table, which joins the common options with those of the file kind and of the
 * board. The requests are then read out, with defaults for what was not given.
 */
#include "loaders/options.h"

#include "loaders/load_status.h"
#include "sectfile/bsf/bsf.h"

namespace kaldran::loaders {
namespace {

using enum LoadOption;

constexpr std::size_t kMostWords = 7;
constexpr std::string_view kHelpOption = "-?";

LoadOptions options_of(const boards::OptionRequests<LoadOption>& requests, std::string file_name)
{
    const std::optional<std::uint32_t> cycle = requests.value(Cycle);
    return {
        .file_name = std::move(file_name),
        .mode = static_cast<LoadMode>(requests.value(Mode).value_or(LOAD_RESET)),
        .cycle = cycle ? std::optional(static_cast<SbCycle>(*cycle)) : std::nullopt,
        .skip_on_chip = requests.given(SkipOnChip),
        .run_at_exit = requests.given(Run),
        .list_only = requests.given(Directory),
        .window_off_at_exit = requests.given(WindowOff),
        .smp_segment = requests.value(Window),
        .io_base = static_cast<Port>(requests.value(IoBase).value_or(kDefaultIoBase)),
    };
}

LoadRules all_rules(const LoadRules& file_rules, const LoadRules& board_rules)
{
    // The four -l options all request Mode and differ just in the LoadMode value that goes with
    // them.
    LoadRules rules = {
        {"-lr", Mode, LOAD_RESET, {}},  {"-lg", Mode, LOAD_GLOCK, {}}, {"-ll", Mode, LOAD_LOCK, {}},
        {"-ln", Mode, LOAD_NORMAL, {}}, {"-xi", SkipOnChip, {}, {}},   {"-cr0", Run, {}, {}},
        {"-im0", WindowOff, {}, {}},
    };
    rules.insert(rules.end(), file_rules.begin(), file_rules.end());
    rules.insert(rules.end(), board_rules.begin(), board_rules.end());
    return rules;
}

} // namespace

std::optional<LoadOptions> ld_parse_arguments(std::span<const std::string> words, const FileKind& kind,
                                              const LoadRules& board_rules)
{
    // The count includes the file name, so a name and six options pass, while an eighth word
    // brings up the usage.
    if (words.empty() || words.size() > kMostWords || words.front() == kHelpOption)
        return std::nullopt;

    const LoadRules rules = all_rules(kind.option_rules, board_rules);
    boards::OptionRequests<LoadOption> requests;
    // An ordinary file name matches no rule, so the status is dropped here instead of being thrown
    // as it is for the words that follow.
    if (kind.name_counts_as_option)
        static_cast<void>(requests.add(rules, words.front()));
    for (const std::string& word : words.subspan(1)) {
        if (word == kHelpOption)
            return std::nullopt;
        if (const boards::OptionStatus status = requests.add(rules, word); status != boards::OptionStatus::Accepted)
            throw LoadFailure{kLoadStatusBase + static_cast<int>(status)};
    }
    return options_of(requests, sectfile::bsf_default_ext(words.front(), kind.extension));
}

} // namespace kaldran::loaders
