// The word of up to five letters in which an alias or a menu tells _PCMD_HANDLER what to do. "MFCLE" is the action M
// (mark) with the sub-command F, for the level C, the kind L (line) and the scope E (explicit). The action V (view) has
// the further sub-commands D (data), S (sort), A (save) and R (reset).
#pragma once

#include "debugger/views/profiler/data_view.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kaldran::debugger {

constexpr std::string_view kOperationKeyword = "_PCMD_HANDLER";

enum WordPosition : std::size_t { kActionLetter, kSubCommandLetter, kLevelLetter, kKindLetter, kScopeLetter };

// After D and S the level's place holds a column, and after A the choice of views.
constexpr WordPosition kChoiceLetter = kLevelLetter;

constexpr char kSelectAreas = 'F';
constexpr char kViewData = 'D';
constexpr char kViewSort = 'S';
constexpr char kViewSave = 'A';
constexpr char kViewReset = 'R';
constexpr char kSaveCurrentView = 'C';
constexpr char kSaveAllViews = 'A';

template <typename Meaning>
struct Letter {
    char letter;
    Meaning meaning;
};

constexpr Letter<ProfOperation> kActionLetters[] = {
    {'M', PROF_OP_MARK}, {'E', PROF_OP_ENABLE}, {'D', PROF_OP_DISABLE}, {'U', PROF_OP_UNMARK}, {'V', PROF_OP_VIEW},
};
constexpr Letter<LevelSet> kLevelLetters[] = {
    {'C', LevelSet::Source}, {'A', LevelSet::Assembly}, {'B', LevelSet::Both}};
constexpr Letter<AreaFlags> kKindLetters[] = {
    {'L', PROF_AREA_LINE},
    {'R', PROF_AREA_RANGE},
    {'F', PROF_AREA_FUNC},
    {'A', kAllAreaKinds},
};
constexpr Letter<ProfScope> kScopeLetters[] = {
    {'E', PROF_SCOPE_EXPLICIT},
    {'F', PROF_SCOPE_FUNCTION},
    {'M', PROF_SCOPE_MODULE},
    {'G', PROF_SCOPE_GLOBAL},
};
constexpr Letter<ProfDataKind> kColumnLetters[] = {
    {'C', PROF_DATA_COUNT},    {'I', PROF_DATA_INCL}, {'N', PROF_DATA_INCL_MAX}, {'E', PROF_DATA_EXCL},
    {'X', PROF_DATA_EXCL_MAX}, {'A', PROF_DATA_ADDR}, {'L', PROF_DATA_ALL},      {'D', PROF_SORT_BY_DATA},
};

// 0 beyond the word's end.
constexpr char prof_word_letter(std::string_view word, WordPosition position)
{
    return position < word.size() ? word[position] : '\0';
}

template <typename Meaning, std::size_t kCount>
constexpr std::optional<Meaning> prof_word_meaning(std::string_view word, WordPosition position,
                                                   const Letter<Meaning> (&letters)[kCount])
{
    for (const auto& [letter, meaning] : letters) {
        if (letter == prof_word_letter(word, position))
            return meaning;
    }
    return std::nullopt;
}

// Whether a word, or the beginning of one, is worth offering: these are the words that have an alias and a menu path.
bool prof_word_is_offered(std::string_view word);

// What has to follow a complete word.
struct WordArguments {
    std::string_view title;                   // of the dialog that asks for them
    std::span<const std::string_view> fields; // their names in it
    bool begins_with_file = false;            // else the place of the file name stays empty
};

WordArguments prof_word_arguments(std::string_view word);

// The word with its arguments, each in its place.
std::string prof_word_with_arguments(std::string_view word, std::span<const std::string> arguments);

} // namespace kaldran::debugger
