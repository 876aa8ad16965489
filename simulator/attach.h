// How a program gets its bus.
#pragma once

#include "platform/bus.h"

#include <memory>
#include <string_view>

namespace kaldran::sim {

// The bus with the board that KALDRAN_BOARD names, or else the program's own model ("31", "30a" ...) at the default
// bases. The machine's file in KALDRAN_STATE is opened, or made, by the first access.
//
// A KALDRAN_BOARD that does not parse, and later a file that cannot be used, end the program with one line: call this
// and use the bus inside run_program.
std::unique_ptr<Bus> attach_machine(std::string_view default_model);

} // namespace kaldran::sim
