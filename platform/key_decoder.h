// Turns the bytes that an xterm-like terminal sends into BIOS key words and mouse reports. It knows no terminal and
// no clock: the caller feeds it, and says when the bytes have stopped coming.
#pragma once

#include "platform/key_words.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace kaldran {

struct MouseReport {
    unsigned buttons = 0; // held now: bit 0 left, bit 1 right
    int column = 0;       // from 0
    int row = 0;

    bool operator==(const MouseReport&) const = default;
};

using TerminalEvent = std::variant<KeyWord, MouseReport>;

class KeyDecoder {
public:
    // The event that this byte completes. A sequence that stands for no PC key gives none.
    std::optional<TerminalEvent> feed(std::uint8_t byte);

    // Whether a sequence has begun and not ended.
    bool unfinished() const { return !pending_.empty(); }

    // Whether all that has come of the sequence is one ESC.
    bool holds_lone_escape() const { return pending_ == "\033"; }

    // No more of the sequence is coming: a lone ESC was the Esc key.
    std::optional<TerminalEvent> give_up();

private:
    std::optional<TerminalEvent> start(std::uint8_t byte);
    std::optional<TerminalEvent> after_escape(std::uint8_t byte);
    std::optional<TerminalEvent> continue_sequence(std::uint8_t byte);
    std::optional<TerminalEvent> continue_character(std::uint8_t byte);
    std::optional<TerminalEvent> mouse_report(unsigned code, unsigned x, unsigned y, bool released);

    std::string pending_;
    unsigned buttons_ = 0;
};

} // namespace kaldran
