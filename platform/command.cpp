/*
 * Runs a shell command and waits for its end. run_command sends out pending output, lends the
 * terminal, sets SIGINT and SIGQUIT aside, and only then starts the shell with a command whose
 * first word may have been replaced by a kit program's path. The loan and both signal guards last
 * until the wait is over. Failures come back as an empty result with the reason in errno.
 */
#include "platform/command.h"

#include "platform/host_signals.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/search.h"
#include "platform/terminal.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kaldran {
namespace {

constexpr const char* kShell = "/bin/sh";
constexpr int kSignalStatusBase = 128;

// These are compared with a lower-case word without its extension, so they must be written that
// way.
constexpr std::string_view kKitPrograms[] = {
    "emuload", "hexconv", "khosttest", "kload3",  "kload30",   "kload30a", "kload32", "kload3z", "kobjld3", "kpan3",
    "kpan30",  "kpan30a", "kpan32",    "krtxmon", "ksramtest", "nethost",  "quodb",   "quodbw",  "rawconv", "sectedit"};

std::string with_kit_program_located(std::string_view command)
{
    constexpr std::string_view kDosExtension = ".exe";
    // For a command of blanks alone the search gives npos, and the minimum turns that into
    // removing the whole text.
    command.remove_prefix(std::min(command.find_first_not_of(kBlanks), command.size()));
    const std::string_view word = command.substr(0, command.find_first_of(kBlanks));

    std::string name = to_lower(word);
    if (name.ends_with(kDosExtension))
        name.resize(name.size() - kDosExtension.size());
    if (!contains(kKitPrograms, name))
        return std::string(command);

    const std::string beside = program_folder() + name;
    // Without an executable beside this program the bare name is left for the shell to find. The
    // path is quoted, as the folder may contain blanks, and the arguments follow unchanged.
    return shell_word(access(beside.c_str(), X_OK) == 0 ? beside : name).append(command.substr(word.size()));
}

std::optional<pid_t> start_shell(std::string command)
{
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored in a new program, so without this reset the command would
    // inherit the SIGINT and SIGQUIT settings of run_command and could not be interrupted.
    for (const int number : {SIGINT, SIGQUIT, SIGXFSZ})
        sigaddset(&defaults, number);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::string name = "sh";
    std::string option = "-c";
    const std::array<char*, 4> words{name.data(), option.data(), command.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawn(&child, kShell, nullptr, &attributes, words.data(), environ);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns its error instead of setting errno. It is stored after the clean-up
    // call, so that call cannot overwrite it.
    errno = error;
    return error == 0 ? std::optional(child) : std::nullopt;
}

std::optional<int> wait_for(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        // A signal handled during the wait is no failure, so the wait begins again.
        if (errno != EINTR)
            return std::nullopt;
    }
    // A command ended by SIGINT, signal 2, gives 130.
    return WIFSIGNALED(status) ? kSignalStatusBase + WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace

std::optional<int> run_command(std::string_view command)
{
    flush_output();
    std::fflush(nullptr); // the command may read a file that the program is writing
    const TerminalLoan loan;
    const IgnoredSignal interrupt(SIGINT);
    const IgnoredSignal quit(SIGQUIT);
    const std::optional<pid_t> child = start_shell(with_kit_program_located(command));
    return child ? wait_for(*child) : std::nullopt;
}

std::string interactive_shell()
{
    for (const std::string_view name : {"COMSPEC", "SHELL"}) {
        // A variable that is set but empty is passed over like a missing one.
        if (const std::optional<std::string> shell = environment_value(name); shell && !shell->empty())
            return *shell;
    }
    return kShell;
}

std::string shell_word(std::string_view text)
{
    const auto is_plain = [](char c) {
        return is_letter(c) || is_digit(c) || std::string_view("_-+./,:@").find(c) != std::string_view::npos;
    };
    // Empty text would pass the test for plain characters, but it must become '' or the word would
    // vanish from the command.
    if (!text.empty() && std::ranges::all_of(text, is_plain))
        return std::string(text);

    std::string word = "'";
    // A quote cannot stand inside single quotes, so the word is closed, an escaped quote added and
    // the word reopened: it's becomes 'it'\''s'.
    for (const char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

} // namespace kaldran
