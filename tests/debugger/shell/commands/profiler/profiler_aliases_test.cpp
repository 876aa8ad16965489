/*
 * Compares the profiler's built-in aliases with a table worked out here from the spelling of their
 * names. expected_aliases joins actions with three-letter area words and takes the arguments of
 * each text from template_for, while the fixed words and the view columns are added separately.
 * The test then goes both ways: the expected aliases must be defined with their texts, and other
 * words made from the same letters must be absent.
 */
#include "debugger/shell/commands/profiler/profiler_aliases.h"
#include "debugger/shell/language/aliases.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace kaldran::debugger {
namespace {

// The arguments that follow an area word: a module for M, a function for F, and for E a line of a file at the C level,
// else an address or a function. Marking a range takes both of its ends.
std::string template_for(bool marking, char level, char kind, char scope)
{
    switch (scope) {
    case 'G':
        return "";
    case 'M':
        return ",%1";
    case 'F':
        return ",,%1";
    default:
        if (marking && kind == 'R')
            return level == 'C' ? ",%1,%2,%3" : ",,%1,%2";
        // Kind F is a function even at the C level: CFE gives ,,%1 where CLE gives ,%1,%2.
        return level == 'C' && kind != 'F' ? ",%1,%2" : ",,%1";
    }
}

// Every built-in alias with its text, worked out from the names that profiler mode offers.
std::map<std::string, std::string> expected_aliases()
{
    std::map<std::string, std::string> aliases = {{"@", "_PCMD_HANDLER"}, {"VAC", "@ VAC,%1"}, {"VAA", "@ VAA,%1"},
                                                  {"VR", "@ VR"},         {"AA", "MA"},        {"AD", "MD"},
                                                  {"AR", "MR"},           {"AL", "ML"},        {"AE", "ME"}};
    const auto add_area_words = [&](std::string_view action, std::initializer_list<std::string_view> combinations) {
        for (const std::string_view letters : combinations) {
            // A word for a V action is its own name, while the others get an F in the text only.
            // So VF with CLE gives VFCLE as @ VFCLE,%1,%2, and M with CRE gives MCRE as @
            // MFCRE,%1,%2,%3.
            const std::string word = action[0] == 'V' ? std::string(action) + std::string(letters)
                                                      : std::string(action) + "F" + std::string(letters);
            const std::string name = action[0] == 'V' ? word : std::string(action) + std::string(letters);
            aliases[name] = "@ " + word + template_for(action == "M", letters[0], letters[1], letters[2]);
        }
    };
    add_area_words("M", {"CLE", "CLF", "CRE", "CFE", "CFM", "CFG", "ALE", "ALF", "ARE"});
    for (const std::string_view action : {"E", "D", "U", "VF"}) {
        add_area_words(action, {"CLE", "CLF", "CLM", "CLG", "CRE", "CRF", "CRM", "CRG", "CFE", "CFM", "CFG", "CAF",
                                "CAM", "CAG", "ALE", "ALF", "ALM", "ALG", "ARE", "ARF", "ARM", "ARG", "AAF", "AAM",
                                "AAG", "BLF", "BLM", "BLG", "BRF", "BRM", "BRG", "BFM", "BFG", "BAF", "BAM", "BAG"});
    }
    for (const std::string_view view : {"VD", "VS"}) {
        for (const char column : std::string_view(view == "VD" ? "CINEXAL" : "CINEXAD")) {
            const std::string name = std::string(view) + column;
            aliases[name] = "@ " + name;
        }
    }
    return aliases;
}

TEST(ProfilerAliases, EachFollowsTheRuleForItsWord)
{
    // An alias left from earlier could otherwise hide one that is no longer defined.
    alias_remove_all(AliasKind::BuiltIn);
    prof_define_aliases();
    const std::map<std::string, std::string> expected = expected_aliases();
    // 9 fixed words, 9 for M, 4 times 36 for E, D, U and VF, and 2 times 7 view columns make 176;
    // a name formed twice would lower the count.
    ASSERT_EQ(expected.size(), 176);
    for (const auto& [name, text] : expected) {
        const AliasEntry* alias = alias_find(name);
        ASSERT_NE(alias, nullptr) << name;
        EXPECT_EQ(alias->text, text) << name;
        EXPECT_EQ(alias->kind, AliasKind::BuiltIn) << name;
    }

    // No other word of the same letters is defined.
    for (const char* action : {"M", "E", "D", "U", "VF", "VD", "VS"}) {
        for (const char level : std::string_view("CABINXLD")) {
            for (const char kind : std::string_view(" LRFA")) {
                for (const char scope : std::string_view(" EFMG")) {
                    // A blank stands for no letter, so one, two and three letters after the action
                    // are tried. VDL is expected but VDD is not, and for VS it is the other way
                    // round.
                    std::string name = std::string(action) + level;
                    if (kind != ' ')
                        name += kind;
                    if (kind != ' ' && scope != ' ')
                        name += scope;
                    EXPECT_EQ(alias_find(name) != nullptr, expected.contains(name)) << name;
                }
            }
        }
    }
}

} // namespace
} // namespace kaldran::debugger
