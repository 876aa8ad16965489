// EMULOAD's command line.
#pragma once

#include "hardware/scan_ports.h"
#include "platform/bus.h"
#include "platform/program.h"

#include <cstdint>
#include <string>

namespace kaldran::emuload {

enum class Usage : std::uint8_t { NotNeeded, Asked, Needed };

struct Options {
    Usage usage = Usage::NotNeeded;
    Port io_base = kDefaultScanBase;
    bool clear_bss = false;
    bool no_run = false;
    bool quiet = false;
    bool verbose = false;
    std::string file_name;
};

// Of D_OPTIONS only the first -p counts.
Options parse_options(const Arguments& arguments);

void print_usage();

} // namespace kaldran::emuload
