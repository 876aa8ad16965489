// The demangler's inner workings: the state of one decoding, and the rules of the grammar that its files share.
// Every rule takes the position at which it starts and returns the position after what it read.
#pragma once

#include "debugger/program/symbols/demangler/demangler.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace kaldran::debugger {

using NamePosition = std::size_t;

constexpr std::string_view kSeparator = "__";

struct NameCount {
    std::size_t value = 0;
    NamePosition end = 0;
};

// The rules that can lead back to themselves, and what besides its start decides what a piece reads and prints.
enum class Piece : std::uint8_t { EntityName, ClassName, Type, TypeLead, TypeTrail };

struct PieceKey {
    Piece piece;
    NamePosition start;
    std::size_t length = 0;
    std::size_t variant = 0; // the flags and places that change the text

    bool operator==(const PieceKey&) const = default;
};

struct PieceKeyHash {
    std::size_t operator()(const PieceKey& key) const
    {
        const std::hash<std::size_t> hash;
        return hash(key.start) ^ hash(key.length * 31 + key.variant) << 1 ^ static_cast<std::size_t>(key.piece);
    }
};

// A piece read without an error: where it ends and, once it has been printed, the length of its text.
struct PieceRead {
    NamePosition end = 0;
    std::optional<std::size_t> size;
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

    // Applies a rule that can lead back to itself, to the depth limit.
    template <typename Rule>
    NamePosition nested(const PieceKey& key, Rule rule)
    {
        if (failed() || depth_ == kMaxDepth)
            return fail(key.start);
        ++depth_;
        const NamePosition end = remembered(key, rule);
        --depth_;
        return end;
    }

    // The grammar reads most pieces more than once, the inner ones of a nested name once for each level around them.
    // So a piece is read again only where its text is still to be stored; elsewhere what was found the first time
    // stands in for it. The work then grows with the name and its text, not with its nesting.
    template <typename Rule>
    NamePosition remembered(const PieceKey& key, Rule rule)
    {
        if (failed())
            return key.start;
        if (const auto known = pieces_.find(key); known != pieces_.end() && !needs_reading(known->second))
            return reuse(known->second);
        const bool printing = suppression_ == 0;
        const std::size_t size_before = result_.needed_size;
        const NamePosition end = rule();
        if (!failed()) {
            PieceRead& read = pieces_[key];
            read.end = end;
            if (printing)
                read.size = result_.needed_size - size_before;
        }
        return end;
    }

private:
    static constexpr unsigned kMaxDepth = 100;

    bool needs_reading(const PieceRead& read) const { return suppression_ == 0 && !(result_.overflow && read.size); }

    NamePosition reuse(const PieceRead& read)
    {
        if (suppression_ == 0)
            result_.needed_size += *read.size;
        return read.end;
    }

    std::string_view input_;
    std::size_t capacity_;
    DemangledName result_;
    unsigned suppression_ = 0;
    unsigned depth_ = 0;
    std::unordered_map<PieceKey, PieceRead, PieceKeyHash> pieces_;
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
