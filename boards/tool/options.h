// The board tools' option language. A tool lists its options as rules, and each word of its command line becomes a
// request of one group. `Group` is the tool's own enumeration.
#pragma once

#include "boards/tool/option_values.h"
#include "platform/text.h"

#include <algorithm>
#include <map>
#include <variant>
#include <vector>

namespace kaldran::boards {

// An option asks for its group with no value, with a fixed one, or with the one that follows its keyword.
using OptionMeaning = std::variant<std::monostate, std::uint32_t, ValueSyntax>;

template <typename Group>
struct OptionRule {
    std::string keyword; // matched ignoring case
    Group group;
    OptionMeaning meaning;
    std::vector<Group> conflicts; // refused after any of these, as it is after its own group
};

template <typename Group>
using OptionRules = std::vector<OptionRule<Group>>;

// What a command line has asked for.
template <typename Group>
class OptionRequests {
public:
    // Takes one word. A whole keyword is preferred to a keyword with a value, and a longer one to a shorter.
    [[nodiscard]] OptionStatus add(const OptionRules<Group>& rules, std::string_view word)
    {
        const OptionRule<Group>* rule = find_rule(rules, word);
        if (rule == nullptr)
            return OptionStatus::Invalid;
        if (given(rule->group) || any_given(rule->conflicts))
            return OptionStatus::Duplicate;

        std::optional<std::uint32_t> number;
        if (const auto* fixed = std::get_if<std::uint32_t>(&rule->meaning))
            number = *fixed;
        if (const auto* syntax = std::get_if<ValueSyntax>(&rule->meaning)) {
            const std::string_view text = word.substr(rule->keyword.size());
            if (text.size() < syntax->shortest || text.size() > syntax->longest)
                return OptionStatus::Invalid;
            const OptionValue read = syntax->read(text);
            if (read.status != OptionStatus::Accepted)
                return read.status;
            number = read.number;
        }
        requests_[rule->group] = number;
        return OptionStatus::Accepted;
    }

    bool given(Group group) const { return requests_.contains(group); }

    bool any_given(const std::vector<Group>& groups) const
    {
        return std::ranges::any_of(groups, [this](Group group) { return given(group); });
    }

    // Given with no value; in a control centre that asks for a display.
    bool shown(Group group) const { return given(group) && !value(group); }

    std::optional<std::uint32_t> value(Group group) const
    {
        const auto found = requests_.find(group);
        return found != requests_.end() ? found->second : std::nullopt;
    }

private:
    static const OptionRule<Group>* find_rule(const OptionRules<Group>& rules, std::string_view word)
    {
        const OptionRule<Group>* longest = nullptr;
        for (const OptionRule<Group>& rule : rules) {
            if (!std::holds_alternative<ValueSyntax>(rule.meaning)) {
                if (equal_ignoring_case(word, rule.keyword))
                    return &rule;
            } else if (starts_with_ignoring_case(word, rule.keyword) &&
                       (longest == nullptr || rule.keyword.size() > longest->keyword.size())) {
                longest = &rule;
            }
        }
        return longest;
    }

    std::map<Group, std::optional<std::uint32_t>> requests_;
};

} // namespace kaldran::boards
