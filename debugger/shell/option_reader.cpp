/*
 * Turns the words of the command line and of D_OPTIONS into one DebuggerOptions record.
 * dbg_parse_options asks dbg_next_option for word after word, and read_letters goes through a word
 * that starts with a dash. At each letter it tries the spelt-out options first, then the letters
 * that end the word, then the flags. The OptionReader passed along holds the position in both
 * sources, so an option that needs a value can take the next word itself. D_OPTIONS is read last
 * and overrides most earlier values, but not the program or the display name, where the first one
 * stays.
 */
#include "debugger/shell/option_reader.h"

#include "debugger/target/control/host_target.h"
#include "platform/format.h"
#include "platform/text.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace kaldran::debugger {
namespace {

constexpr std::size_t kMaxEnvironmentOptions = 100;
constexpr std::size_t kMaxBoardFileName = 200;
constexpr std::size_t kMaxProcessorName = 8;
constexpr int kMinFontHeight = 4;
constexpr std::uint16_t kEgaRows = 43;
constexpr std::uint16_t kVgaRows = 50;

using Word = std::optional<std::string_view>;

struct OptionReader {
    std::span<const std::string> arguments;
    // These are views into the caller's D_OPTIONS text, which must stay alive until parsing ends.
    std::vector<std::string_view> environment_words;
    const DebuggerBuild& build;
    DebuggerOptions options = {};
    bool in_environment = false;
    bool ignore_environment = false;
    std::size_t environment_index = 0;
};

Word dbg_next_env_option(OptionReader& reader)
{
    // The flag is tested at each fetch, so -x on the command line drops all of D_OPTIONS, while -x
    // inside D_OPTIONS drops the words after it.
    if (reader.ignore_environment || reader.environment_index == reader.environment_words.size())
        return std::nullopt;
    return reader.environment_words[reader.environment_index++];
}

enum class Wanted { Option, Value };

// An option at the end of the command line does not take its value from D_OPTIONS.
Word dbg_next_option(OptionReader& reader, Wanted wanted)
{
    if (!reader.arguments.empty()) {
        const std::string_view word = reader.arguments.front();
        reader.arguments = reader.arguments.subspan(1);
        return word;
    }
    // exchange lets this refusal happen once, at the first call after the arguments run out. With
    // "-t" last and D_OPTIONS "-r", -t gets no value and the next call returns "-r" as an option.
    if (!std::exchange(reader.in_environment, true) && wanted == Wanted::Value)
        return std::nullopt;
    return dbg_next_env_option(reader);
}

// The rest of the option's word, or else the next word.
Word take_value(OptionReader& reader, std::string_view rest)
{
    // Both "-p300" and "-p 300" give "300". The next word is taken whatever it looks like, even
    // with a dash in front.
    return rest.empty() ? dbg_next_option(reader, Wanted::Value) : rest;
}

// The leading digits, brought into the range.
std::uint16_t decimal(std::string_view text, int least = 0, int most = std::numeric_limits<std::uint16_t>::max())
{
    // Text without digits counts as 0 and is then raised to the least value: "L3" and "L" both
    // give 5 rows. std::clamp needs least to be no greater than most, so a build's max_rows and
    // max_columns must not be below the minimum screen.
    return static_cast<std::uint16_t>(
        std::clamp<long>(std::strtol(std::string(text).c_str(), nullptr, 10), least, most));
}

void set_io_base(DebuggerOptions& options, std::string_view value)
{
    // strtoul would turn a word without hex digits into 0; the test keeps the present base
    // instead. "300" gives 0x300.
    if (!value.empty() && is_hex_digit(value.front()))
        options.io_base = static_cast<std::uint16_t>(std::strtoul(std::string(value).c_str(), nullptr, 16));
}

void set_processor(DebuggerOptions& options, std::string_view value)
{
    // The prompt is built from the shortened name, so it shows at most eight characters of it
    // before "> ".
    options.processor_name = value.substr(0, kMaxProcessorName);
    options.prompt = pc_format("%s> ", options.processor_name);
}

void set_display_name(DebuggerOptions& options, std::string_view value)
{
    if (!options.display_name)
        options.display_name = value;
}

// After one of these the word goes on with further letters.
constexpr std::pair<char, bool DebuggerOptions::*> kFlagLetters[] = {
    {'@', &DebuggerOptions::key_injection}, {'C', &DebuggerOptions::load_bss},     {'O', &DebuggerOptions::c_io},
    {'S', &DebuggerOptions::symbols_only},  {'V', &DebuggerOptions::lazy_symbols},
};

struct ValueLetter {
    char letter;
    void (*set)(DebuggerOptions& options, std::string_view value);
};

// Letters are looked up in upper case, so either case works. K does nothing with its value but
// still consumes it; otherwise the value in "-k name" would be taken for the program.
constexpr ValueLetter kValueLetters[] = {
    {'D', set_display_name},
    {'F', [](auto& options, auto value) { options.board_file = value.substr(0, kMaxBoardFileName); }},
    {'I', [](auto& options, auto value) { options.source_dirs.emplace_back(value); }},
    {'K', [](auto&, auto) {}},
    {'M', [](auto& options, auto value) { options.target_flags = tgt_parse_m_option(value, options.target_flags); }},
    {'N', set_processor},
    {'P', set_io_base},
    {'T', [](auto& options, auto value) { options.startup_script = value; }},
};

void read_screen_size(OptionReader& reader, std::string_view rest)
{
    DebuggerOptions& options = reader.options;
    // The number must be attached: "-bL60" asks for 60 rows, within the build's limit. A bare "-b"
    // gives 43 rows and "-bb" gives 50.
    if (starts_with_ignoring_case(rest, "L"))
        options.screen_rows = decimal(rest.substr(1), kMinScreenRows, reader.build.max_rows);
    else if (starts_with_ignoring_case(rest, "W"))
        options.screen_columns = decimal(rest.substr(1), kMinScreenColumns, reader.build.max_columns);
    else
        options.screen_rows = starts_with_ignoring_case(rest, "B") ? kVgaRows : kEgaRows;
    // dbg_screen_init then does not read the configuration file at all, so its colours and window
    // places are left out along with its size.
    options.load_screen_config = false;
}

// A window system's placement options are accepted with their numbers, and have no effect.
void skip_window_placement(OptionReader& reader, std::string_view rest)
{
    if (!starts_with_ignoring_case(rest, "P"))
        return;
    take_value(reader, rest.substr(1));
    dbg_next_option(reader, Wanted::Value);
}

// The options that are spelt out. `text` runs from an option letter to the end of its word.
bool read_named_option(OptionReader& reader, std::string_view text)
{
    DebuggerOptions& options = reader.options;
    constexpr std::string_view kFont = "font";
    // The comparison is exact and covers the whole rest of the word, so "debugger" is not this
    // option.
    if (text == "debug") {
        if (const Word level = dbg_next_option(reader, Wanted::Value))
            options.debug_level = decimal(*level);
    } else if (text == "display") {
        if (const Word name = dbg_next_option(reader, Wanted::Value))
            set_display_name(options, *name);
    } else if (reader.build.has_font_option && starts_with_ignoring_case(text, kFont)) {
        if (const Word height = take_value(reader, text.substr(kFont.size())))
            options.font_height = decimal(*height, kMinFontHeight);
    } else if (text.starts_with("min")) {
        options.minimal_display = true;
    } else if (reader.build.profiler != nullptr &&
               (equal_ignoring_case(text, "profile") || equal_ignoring_case(text, "pprofile"))) {
        options.profiler = true;
    } else {
        return false;
    }
    return true;
}

// True when the letter is one that ends its word.
bool read_final_letter(OptionReader& reader, char letter, std::string_view rest)
{
    const auto* option = std::ranges::find(kValueLetters, to_upper(letter), &ValueLetter::letter);
    if (option != std::end(kValueLetters)) {
        if (const Word value = take_value(reader, rest))
            option->set(reader.options, *value);
    } else if (to_upper(letter) == 'B') {
        read_screen_size(reader, rest);
    } else if (to_upper(letter) == 'R') {
        // The word ends here, so flags have to come before it: "-sr" sets both symbols_only and
        // real_time, "-rs" only real_time.
        reader.options.real_time = true;
    } else if (to_upper(letter) == 'X') {
        reader.ignore_environment = true;
    } else if (letter == 'W') {
        skip_window_placement(reader, rest);
    } else {
        return false;
    }
    return true;
}

void read_letters(OptionReader& reader, std::string_view letters)
{
    for (; !letters.empty(); letters.remove_prefix(1)) {
        // The spelt-out options must be tried first, or "-display" would be read as -d with the
        // value "isplay". As they are tried at each letter, "-cdebug" sets load_bss and then reads
        // a debug level.
        if (read_named_option(reader, letters) || read_final_letter(reader, letters.front(), letters.substr(1)))
            return;
        for (const auto& [letter, flag] : kFlagLetters) {
            if (letter == to_upper(letters.front()))
                reader.options.*flag = true;
        }
    }
}

} // namespace

DebuggerOptions dbg_parse_options(std::span<const std::string> arguments, std::string_view d_options,
                                  const DebuggerBuild& build)
{
    // The cut at 100 characters can fall inside a word, whose first part is then read as a word of
    // its own.
    OptionReader reader{arguments, split(d_options.substr(0, kMaxEnvironmentOptions), " \t\r\n\v\f"), build};
    // The first word without a dash names the program and later ones are dropped. A lone "-" has
    // no letters and sets nothing.
    while (const Word word = dbg_next_option(reader, Wanted::Option)) {
        if (word->starts_with('-'))
            read_letters(reader, word->substr(1));
        else if (!reader.options.program)
            reader.options.program = *word;
    }
    return reader.options;
}

} // namespace kaldran::debugger
