/*
 * Turns an input into the user actions of a debugger session, and readable seed files into such
 * inputs. Plain bytes go through a key decoder, and the events that come out are added to one list
 * in order. A mouse report is spelled out as an escape sequence and takes the same way, while a
 * change of size goes straight into the list. Seeds and dictionary are built from the same special
 * bytes that the input loop looks for, so the two must change together.
 */
#include "tests/fuzz/harness/terminal_user.h"

#include "platform/format.h"
#include "platform/key_decoder.h"
#include "platform/text.h"

#include <algorithm>

namespace kaldran::test {
namespace {

constexpr std::uint8_t kMouse = 0xFD; // the terminal's button code, the column and the row follow
constexpr std::uint8_t kPause = 0xFE;
constexpr std::uint8_t kResize = 0xFF; // the rows and the columns follow

constexpr std::uint8_t kLeftCode = 0;
constexpr std::uint8_t kRightCode = 2;
// Set in the button code to mark a release. It is masked out again before the report is sent.
constexpr std::uint8_t kReleased = 0x80;

// Esc ends with the pause byte, because ESC by itself may also begin a longer sequence. Alt leaves
// that pause out, so the decoder is still waiting when the next key arrives.
const std::map<std::string_view, std::string_view> kKeys = {
    {"Enter", "\r"},        {"Tab", "\t"},
    {"Back", "\x7f"},       {"Esc", "\033\xFE"},
    {"Alt", "\033"},        {"Up", "\033[A"},
    {"Down", "\033[B"},     {"Right", "\033[C"},
    {"Left", "\033[D"},     {"Home", "\033[H"},
    {"End", "\033[F"},      {"Ins", "\033[2~"},
    {"Del", "\033[3~"},     {"PgUp", "\033[5~"},
    {"PgDn", "\033[6~"},    {"BackTab", "\033[Z"},
    {"^Left", "\033[1;5D"}, {"^Right", "\033[1;5C"},
    {"^Home", "\033[1;5H"}, {"^End", "\033[1;5F"},
    {"^PgUp", "\033[5;5~"}, {"^PgDn", "\033[6;5~"},
    {"F1", "\033OP"},       {"F2", "\033OQ"},
    {"F3", "\033OR"},       {"F4", "\033OS"},
    {"F5", "\033[15~"},     {"F6", "\033[17~"},
    {"F7", "\033[18~"},     {"F8", "\033[19~"},
    {"F9", "\033[20~"},     {"F10", "\033[21~"},
    {"Umlaut", "\xC3\xA4"}, {"Report", "\033[<0;9;9M"},
};

std::string bytes_of_token(std::string_view token)
{
    const std::vector<std::string_view> words = split(token, " ");
    // A single word has to be a name in the table, and other tokens need two numbers: at() throws
    // if either is missing.
    if (words.size() == 1)
        return std::string(kKeys.at(token));

    std::string place;
    for (const std::string_view number : {words.at(1), words.at(2)})
        place += static_cast<char>(std::stoi(std::string(number)));
    if (words[0] == "size")
        return static_cast<char>(kResize) + place;

    const auto report = [&](int code) {
        return std::string{static_cast<char>(kMouse), static_cast<char>(code)} + place;
    };
    const int button = words[0] == "right" ? kRightCode : kLeftCode;
    // A click is a press and a release, "hold" only the press and "free" only the release. "click
    // 10 3" gives FD 00 0A 03 FD 80 0A 03.
    return (words[0] == "free" ? "" : report(button)) + (words[0] == "hold" ? "" : report(button | kReleased));
}

class Terminal {
public:
    UserActions actions;

    void send(std::uint8_t byte) { deliver(decoder_.feed(byte)); }
    void pause() { deliver(decoder_.give_up()); }

    void send_mouse_report(InputReader& reader)
    {
        // Initializers in braces are evaluated from left to right, which fixes the order of the
        // three reads. As arguments of a call they could come in any order.
        const std::array<int, 3> fields = {reader.byte(), reader.byte(), reader.byte()};
        const auto [code, column, row] = fields;
        // Terminals count columns and rows from 1, the input from 0. The bytes 80 0A 03 become
        // "\033[<0;11;4m".
        for (const char byte :
             pc_format("\033[<%d;%d;%d%c", code & ~kReleased, column + 1, row + 1, code & kReleased ? 'm' : 'M'))
            send(static_cast<std::uint8_t>(byte));
    }

private:
    void deliver(const std::optional<TerminalEvent>& event)
    {
        if (!event)
            return;
        if (const auto* report = std::get_if<MouseReport>(&*event)) {
            actions.push_back(debugger::MouseState{report->buttons, report->column, report->row});
            return;
        }
        const KeyWord word = standard_key_word(std::get<KeyWord>(*event));
        // A key that stands for a character is passed on as that character, any other as its whole
        // key word.
        actions.push_back(key_character(word) != 0 ? debugger::Key{key_character(word)} : word);
    }

    KeyDecoder decoder_;
};

} // namespace

UserActions user_at_terminal(ByteView input)
{
    Terminal terminal;
    for (InputReader reader(input); !reader.empty();) {
        const std::uint8_t byte = reader.byte();
        // The special bytes count only here, at the start of an item. Within a mouse report or a
        // size the same values are plain numbers.
        if (byte == kMouse)
            terminal.send_mouse_report(reader);
        else if (byte == kPause)
            terminal.pause();
        else if (byte == kResize)
            terminal.actions.push_back(debugger::ScreenSize{.rows = reader.byte(), .columns = reader.byte()});
        else
            terminal.send(byte);
    }
    // Out of any menu, dialog or drag, so that the worker can go on.
    terminal.actions.insert(terminal.actions.end(), {debugger::MouseState(), kKeyEscape, kKeyEscape});
    return terminal.actions;
}

Texts terminal_seeds(std::string_view name)
{
    Texts seeds = seeds_from(name, "\n");
    for (std::string& seed : seeds) {
        for (std::size_t start = 0; (start = seed.find('<', start)) != std::string::npos;) {
            // The length takes in both brackets: "<F5>" has 4, of which the middle 2 are the
            // token. Each '<' needs its '>'.
            const std::size_t length = seed.find('>', start) - start + 1;
            const std::string bytes = bytes_of_token(seed.substr(start + 1, length - 2));
            seed.replace(start, length, bytes);
            // Goes on behind the new bytes, since those of "Report" contain a '<' that must not be
            // read as a token.
            start += bytes.size();
        }
    }
    return seeds;
}

Texts terminal_dictionary()
{
    Texts words = {bytes_of_token("click 10 10"), bytes_of_token("right 10 10"), bytes_of_token("size 25 80")};
    for (const auto& [name, bytes] : kKeys)
        words.emplace_back(bytes);
    return words;
}

} // namespace kaldran::test
