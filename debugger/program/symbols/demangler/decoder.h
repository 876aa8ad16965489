// The demangler's inner workings: the state of one decoding, and the rules of the grammar that its files share.
// Every rule takes the position at which it starts and returns the position after what it read.
#pragma once

#include "debugger/program/symbols/demangler/demangler.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace kaldran::debugger {

using NamePosition = std::size_t;

constexpr std::string_view kSeparator = "__";

struct NameCount {
    std::size_t value = 0;
    NamePosition end = 0;
};

class Decoder {
public:
    Decoder(std::string_view input, std::size_t capacity) : input_(input), capacity_(capacity) {}

    // Past the end of the input lies an endless row of NULs.
    char at(NamePosition position) const { return position < input_.size() ? input_[position] : '\0'; }
    std::string_view from(NamePosition position) const;
    bool at_end(NamePosition position) const { return position >= input_.size(); }
    bool has(NamePosition position, std::string_view text) const { return from(position).starts_with(text); }
    bool is_digit(NamePosition position) const { return at(position) >= '0' && at(position) <= '9'; }
    NamePosition skip_any(NamePosition position, std::string_view characters) const;
    NamePosition skip_digits(NamePosition position) const { return skip_any(position, "0123456789"); }

    NamePosition expect(NamePosition position, char wanted);
    NameCount number(NamePosition position);
    NameCount digit(NamePosition position);
    NameCount length(NamePosition position);

    void emit(std::string_view text);

    // Output stops at the first error. Returns the position, for a rule that gives up there.
    NamePosition fail(NamePosition position);
    bool failed() const { return result_.error; }
    const DemangledName& result() const { return result_; }

    // Applies a rule without printing, to find where its piece ends.
    template <typename Rule>
    NamePosition silently(Rule rule)
    {
        ++suppression_;
        const NamePosition end = rule();
        --suppression_;
        return end;
    }

    // Applies a rule that can lead back to itself. The pieces of a type are read more than once, so the work doubles
    // with each level and is bounded as well as the depth.
    template <typename Rule>
    NamePosition nested(NamePosition position, Rule rule)
    {
        if (failed() || depth_ == kMaxDepth || ++steps_ > kMaxSteps)
            return fail(position);
        ++depth_;
        const NamePosition end = rule();
        --depth_;
        return end;
    }

private:
    static constexpr unsigned kMaxDepth = 100;
    static constexpr unsigned kMaxSteps = 100000;

    std::string_view input_;
    std::size_t capacity_;
    DemangledName result_;
    unsigned suppression_ = 0;
    unsigned depth_ = 0;
    unsigned steps_ = 0;
};

// ---- names.cpp ----

constexpr std::size_t kUncounted = 0;

// A function, operator, variable or class component. Constructors and destructors take their name from the class.
NamePosition dem_entity_name(Decoder& in, NamePosition start, std::size_t length = kUncounted,
                             std::optional<NamePosition> class_name = std::nullopt);
NamePosition dem_class_name(Decoder& in, NamePosition start, bool last_only = false);
NamePosition dem_template_args(Decoder& in, NamePosition start);
NamePosition dem_value_arg(Decoder& in, NamePosition start);

// ---- types.cpp ----

// A type prints like a declarator without a name: what would stand left of the name, then what would stand right.
NamePosition dem_type(Decoder& in, NamePosition start);
void dem_type_lead(Decoder& in, NamePosition start, bool parenthesise, bool blank);
NamePosition dem_type_trail(Decoder& in, NamePosition start, bool parenthesise);
NamePosition dem_arg_list(Decoder& in, NamePosition start);

} // namespace kaldran::debugger
