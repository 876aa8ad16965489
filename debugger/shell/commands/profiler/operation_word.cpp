#include "debugger/shell/commands/profiler/operation_word.h"

#include <algorithm>

namespace kaldran::debugger {
namespace {

constexpr std::string_view kFile[] = {"File Name"};
constexpr std::string_view kLine[] = {"File Name", "Starting Line"};
constexpr std::string_view kLineRange[] = {"File Name", "Starting Line", "Ending Line"};
constexpr std::string_view kFunction[] = {"Function Name"};
constexpr std::string_view kAddress[] = {"Address"};
constexpr std::string_view kAddressRange[] = {"Start Address", "End Address"};

constexpr char kAnyLetter = '?';

// Any word that begins so.
using WordPattern = std::string_view;

constexpr WordPattern kNotOffered[] = {
    "MFB",   // an area is marked at one level
    "MF?A",  // and as one kind
    "MF?LM", // lines are marked a function at a time
    "MF?LG",
    "MF?RF", // ranges one by one
    "MF?RM", "MF?RG",
    "?FAF",  // functions belong to the C level
    "?F?FF", // and hold no functions
    "?FB?E", // one area has one level
    "?F?AE", // and one kind
    "VDD",   // "by data" is no column
    "VSL",   // and "all" no order
};

struct ArgumentRule {
    WordPattern words;
    WordArguments arguments;
};

// The first that fits holds.
constexpr ArgumentRule kArgumentRules[] = {
    {"?FALE", {"Enter Address", kAddress}},
    {"MFARE", {"Enter Address Range", kAddressRange}},
    {"?FARE", {"Enter Starting Address of Range", kAddress}},
    {"?FCLE", {"Enter Line Number", kLine, true}},
    {"MFCRE", {"Enter Line Range", kLineRange, true}},
    {"?FCRE", {"Enter Starting Line of Range", kLine, true}},
    {"?F?FE", {"Enter Function Name", kFunction}},
    {"?F??F", {"Enter Function Name", kFunction}},
    {"?F??M", {"", kFile, true}},
    {"VAA", {"Save All Data Views to File", kFile, true}},
    {"VAC", {"Save Current Data View to File", kFile, true}},
};

bool fits(std::string_view word, WordPattern pattern)
{
    const auto same = [](char letter, char wanted) { return wanted == kAnyLetter || letter == wanted; };
    return std::ranges::equal(word.substr(0, pattern.size()), pattern, same);
}

} // namespace

bool prof_word_is_offered(std::string_view word)
{
    return std::ranges::none_of(kNotOffered, [word](WordPattern pattern) { return fits(word, pattern); });
}

WordArguments prof_word_arguments(std::string_view word)
{
    for (const ArgumentRule& rule : kArgumentRules) {
        if (fits(word, rule.words))
            return rule.arguments;
    }
    return {};
}

std::string prof_word_with_arguments(std::string_view word, std::span<const std::string> arguments)
{
    std::string text(word);
    if (!arguments.empty() && !prof_word_arguments(word).begins_with_file)
        text += ",";
    for (const std::string& argument : arguments)
        text += "," + argument;
    return text;
}

} // namespace kaldran::debugger
