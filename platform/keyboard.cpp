#include "platform/keyboard.h"

#include "platform/full_screen.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/terminal.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <deque>

#include <poll.h>
#include <unistd.h>

namespace kaldran {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Asking the system for input costs far more than asking the clock, so a busy loop does it only this often.
constexpr auto kLookInterval = 1ms;

// How long the rest of an escape sequence may take before the ESC counts as the Esc key.
constexpr auto kSequenceTime = 25ms;

// Bounds a wait, for a signal that arrives just before it begins.
constexpr auto kLongestSleep = 250ms;

constexpr auto kCompanionInterval = 16ms;

constexpr std::size_t kMostMouseReports = 256;
constexpr std::uint8_t kEndOfInputCharacter = 4; // Ctrl-D
constexpr std::uint8_t kEraseLineCharacter = 21; // Ctrl-U

struct Key {
    KeyWord word;
    std::uint8_t byte; // what a line read gets
    std::uint64_t mouse_reports_before = 0;
};

struct Keyboard {
    std::deque<Key> keys;
    std::deque<MouseReport> mouse_reports;
    std::uint64_t mouse_reports_received = 0;
    std::deque<std::uint8_t> edited_line;
    KeyDecoder decoder;
    std::function<void()> companion;
    Clock::time_point next_look;
    Clock::time_point last_byte;
    // The terminal that the program was started from, when the keys are the bytes of a pipe or a file.
    KeyDecoder controlling_decoder;
    Clock::time_point next_controlling_look;
    Clock::time_point last_controlling_byte;
    bool is_terminal = terminal_streams().input;
    bool ended = false;
};

Keyboard& keyboard()
{
    static Keyboard state;
    return state;
}

void deliver(const std::optional<TerminalEvent>& event)
{
    if (!event)
        return;
    if (const auto* key = std::get_if<KeyWord>(&*event)) {
        bios_push_key(*key);
        return;
    }
    std::deque<MouseReport>& reports = keyboard().mouse_reports;
    if (reports.size() == kMostMouseReports)
        reports.pop_front();
    reports.push_back(std::get<MouseReport>(*event));
    ++keyboard().mouse_reports_received;
}

// A pipe or a file is read a byte at a time, which leaves the rest for a command that the program runs.
void read_available_bytes(Keyboard& state)
{
    std::array<std::uint8_t, 256> bytes{};
    const ssize_t count = read(STDIN_FILENO, bytes.data(), state.is_terminal ? bytes.size() : 1);
    if (count <= 0) {
        state.ended = count == 0 || (errno != EINTR && errno != EAGAIN);
    } else if (state.is_terminal) {
        state.last_byte = Clock::now();
        for (const std::uint8_t byte : std::span(bytes).first(static_cast<std::size_t>(count)))
            deliver(state.decoder.feed(byte));
    } else {
        state.keys.push_back({bytes[0] == '\n' ? kEnterKeyWord : key_word_of(bytes[0]), bytes[0]});
    }
}

// Shows what the program has written, then waits at most `patience` for input. Returns whether any came.
bool receive(Keyboard& state, std::chrono::milliseconds patience)
{
    flush_output();
    if (const auto next_frame = full_screen_refresh())
        patience = std::min(patience, *next_frame);
    if (state.companion) {
        state.companion();
        patience = std::min<std::chrono::milliseconds>(patience, kCompanionInterval);
    }
    if (state.decoder.unfinished())
        patience = std::min<std::chrono::milliseconds>(patience, kSequenceTime);

    const bool readable = !state.ended && (state.is_terminal ? terminal_take_keyboard() : state.keys.empty());
    pollfd input{readable ? STDIN_FILENO : -1, POLLIN, 0};
    if (poll(&input, 1, static_cast<int>(patience.count())) > 0) {
        read_available_bytes(state);
        return true;
    }
    if (state.decoder.unfinished() && Clock::now() - state.last_byte >= kSequenceTime)
        deliver(state.decoder.give_up());
    return false;
}

void look(Keyboard& state)
{
    const Clock::time_point now = Clock::now();
    if (now >= state.next_look && !receive(state, 0ms))
        state.next_look = now + kLookInterval;
}

// A Ctrl-C that was counted before the wait began does not end it.
std::optional<Key> wait_for_key()
{
    Keyboard& state = keyboard();
    const int interrupts = interrupt_count();
    while (state.keys.empty()) {
        if (state.ended || termination_requested() || interrupt_count() != interrupts)
            return std::nullopt;
        receive(state, kLongestSleep);
    }
    const Key key = state.keys.front();
    state.keys.pop_front();
    return key;
}

void echo(std::string_view text)
{
    // The user must see what is typed even when the program's output goes to a file.
    if (output_is_terminal())
        put_text(displayable(text));
    else if (isatty(STDERR_FILENO))
        put_error_text(text);
}

void erase_characters(std::string& line, std::size_t count)
{
    for (; count > 0 && !line.empty(); --count) {
        line.pop_back();
        echo("\b \b");
    }
}

// The line with its LF; without one when the input was ended in the middle of it.
std::string edit_line()
{
    std::string line;
    while (const std::optional<Key> key = wait_for_key()) {
        const std::uint8_t character = key_character(standard_key_word(key->word));
        if (character == kEndOfInputCharacter)
            return line;
        if (character == '\r') {
            echo("\n");
            return line + '\n';
        }
        if (character == '\b' || character == kEraseLineCharacter) {
            erase_characters(line, character == '\b' ? 1 : line.size());
        } else if (character >= ' ' || character == '\t') {
            line += static_cast<char>(character);
            echo(character == '\t' ? " " : line.substr(line.size() - 1));
        }
    }
    return "";
}

} // namespace

std::optional<KeyWord> bios_peek_key()
{
    Keyboard& state = keyboard();
    look(state);
    return state.keys.empty() ? std::nullopt : std::optional(state.keys.front().word);
}

bool bios_key_waiting()
{
    Keyboard& state = keyboard();
    look(state);
    if (state.keys.empty() && state.decoder.holds_lone_escape() && !receive(state, 0ms))
        deliver(state.decoder.give_up());
    return !state.keys.empty();
}

KeyWord bios_read_key()
{
    const std::optional<Key> key = wait_for_key();
    return key ? key->word : kEnterKeyWord;
}

void bios_push_key(KeyWord key)
{
    const std::uint8_t byte = key == kEnterKeyWord ? '\n' : key_character(key);
    keyboard().keys.push_back({key, byte, keyboard().mouse_reports_received});
}

void bios_clear_keys()
{
    keyboard().keys.clear();
}

void set_keyboard_companion(std::function<void()> attend)
{
    keyboard().companion = std::move(attend);
}

std::optional<MouseReport> take_mouse_report()
{
    Keyboard& state = keyboard();
    look(state);
    if (state.mouse_reports.empty())
        return std::nullopt;
    const MouseReport report = state.mouse_reports.front();
    state.mouse_reports.pop_front();
    return report;
}

bool mouse_report_precedes_key()
{
    const Keyboard& state = keyboard();
    const std::uint64_t taken = state.mouse_reports_received - state.mouse_reports.size();
    return !state.keys.empty() && taken < state.keys.front().mouse_reports_before;
}

bool escape_typed_on_terminal()
{
    Keyboard& state = keyboard();
    const Clock::time_point now = Clock::now();
    if (state.is_terminal || now < state.next_controlling_look)
        return false;
    state.next_controlling_look = now + kLookInterval;
    const std::optional<int> descriptor = terminal_take_controlling_keyboard();
    if (!descriptor)
        return false;

    bool escape = false;
    const auto is_escape = [](const std::optional<TerminalEvent>& event) {
        const KeyWord* const key = event ? std::get_if<KeyWord>(&*event) : nullptr;
        return key != nullptr && *key == kEscapeKeyWord;
    };
    std::array<std::uint8_t, 256> bytes{};
    for (ssize_t count = 0; (count = read(*descriptor, bytes.data(), bytes.size())) > 0;) {
        state.last_controlling_byte = now;
        for (const std::uint8_t byte : std::span(bytes).first(static_cast<std::size_t>(count)))
            escape = is_escape(state.controlling_decoder.feed(byte)) || escape;
    }
    if (state.controlling_decoder.unfinished() && now - state.last_controlling_byte >= kSequenceTime)
        escape = is_escape(state.controlling_decoder.give_up()) || escape;
    return escape;
}

bool input_is_terminal()
{
    return keyboard().is_terminal;
}

bool input_ended()
{
    Keyboard& state = keyboard();
    look(state);
    return state.ended && state.keys.empty();
}

void wait_for_input(std::chrono::milliseconds longest)
{
    // What is pending may be something the caller does not want yet, so even then this is no busy loop.
    Keyboard& state = keyboard();
    const bool pending = !state.keys.empty() || !state.mouse_reports.empty();
    receive(state, pending ? std::min<std::chrono::milliseconds>(longest, kLookInterval) : longest);
}

std::optional<std::uint8_t> read_input_byte()
{
    Keyboard& state = keyboard();
    if (!state.is_terminal) {
        const std::optional<Key> key = wait_for_key();
        return key ? std::optional(key->byte) : std::nullopt;
    }
    if (state.edited_line.empty()) {
        const std::string line = edit_line();
        state.edited_line.assign(line.begin(), line.end());
    }
    if (state.edited_line.empty())
        return std::nullopt;
    const std::uint8_t byte = state.edited_line.front();
    state.edited_line.pop_front();
    return byte;
}

std::optional<std::string> read_input_line()
{
    std::optional<std::uint8_t> byte = read_input_byte();
    if (!byte)
        return std::nullopt;
    std::string line;
    for (; byte && *byte != '\n'; byte = read_input_byte())
        line += static_cast<char>(*byte);
    if (line.ends_with('\r'))
        line.pop_back();
    return line;
}

void reset_keyboard()
{
    terminal_find_streams();
    keyboard() = {};
}

} // namespace kaldran
