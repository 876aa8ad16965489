#include "debugger/shell/commands/profiler/profiler_aliases.h"

#include "debugger/shell/commands/profiler/operation_word.h"
#include "debugger/shell/language/aliases.h"

#include <utility>

namespace kaldran::debugger {
namespace {

constexpr std::pair<std::string_view, std::string_view> kMapAliases[] = {
    {"AA", "MA"}, {"AD", "MD"}, {"AR", "MR"}, {"AL", "ML"}, {"AE", "ME"},
};

// The alias is the word itself, but only the view's aliases spell out their sub-command.
void define_for_word(const std::string& word)
{
    if (!prof_word_is_offered(word))
        return;
    std::vector<std::string> parameters;
    while (parameters.size() < prof_word_arguments(word).fields.size())
        parameters.push_back(pc_format("%%%d", parameters.size() + 1));

    std::string name = word;
    if (prof_word_meaning(word, kActionLetter, kActionLetters) != PROF_OP_VIEW)
        name.erase(kSubCommandLetter, 1);
    alias_define(name, "@ " + prof_word_with_arguments(word, parameters), AliasKind::BuiltIn);
}

void define_selections(char action)
{
    for (const auto& level : kLevelLetters) {
        for (const auto& kind : kKindLetters) {
            for (const auto& scope : kScopeLetters)
                define_for_word({action, kSelectAreas, level.letter, kind.letter, scope.letter});
        }
    }
}

} // namespace

void prof_define_aliases()
{
    alias_define("@", kOperationKeyword, AliasKind::BuiltIn);
    for (const auto& action : kActionLetters)
        define_selections(action.letter);
    for (const std::string view_command : {"VD", "VS"}) {
        for (const auto& column : kColumnLetters)
            define_for_word(view_command + column.letter);
    }
    for (const std::string word : {"VAC", "VAA", "VR"})
        define_for_word(word);
    for (const auto& [name, command] : kMapAliases)
        alias_define(name, command, AliasKind::BuiltIn);
}

} // namespace kaldran::debugger
