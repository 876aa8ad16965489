// Running commands for the user. While one runs the terminal is as the user had it, and Ctrl-C is the command's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kaldran {

// Runs `command` with /bin/sh and gives its exit status (128 + the signal that ended it), or nothing when the shell
// could not be started; errno then says why. A first word that is the DOS name of one of the kit's programs ("KLOAD3",
// "kload3.exe") starts that program from the running one's folder.
[[nodiscard]] std::optional<int> run_command(std::string_view command);

// The user's interactive shell: COMSPEC, else SHELL, else /bin/sh.
std::string interactive_shell();

// `text` as one word of a command, quoted if it needs to be.
std::string shell_word(std::string_view text);

} // namespace kaldran
