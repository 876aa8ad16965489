// Keeps what a random input asks for away from the rest of the machine. The linker puts guards around posix_spawn and
// host_path, through which every command and every file name goes; the programs' code knows nothing of them.
#pragma once

#include <string>

namespace kaldran::test {

// Root becomes the user "nobody", for good.
void give_up_root();

// Makes the folder the current one. From now on no command starts, a name outside the folder names no file, and files
// stay small. Ends the program if the guards turn out not to be in place.
void confine_to(const std::string& folder);

} // namespace kaldran::test
