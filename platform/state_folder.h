// Where this PC keeps what outlives a program: the simulated machines, and what the tools record about their boards.
#pragma once

#include <string>

namespace kaldran {

// KALDRAN_STATE, else $XDG_STATE_HOME/kaldran, else ~/.local/state/kaldran, without a closing separator. A variable
// that is empty counts as not set; without any of them this is a FatalError. The folder may not exist yet.
std::string state_folder();

} // namespace kaldran
