// The network description file:
//
//     KAL31  name  io-base  window-segment  program-file
//     LOADER program  parameters...
#pragma once

#include "nethost/symt.h"

#include <string>

namespace kaldran::nethost {

// Lies in the pool.
struct NetNode {
    std::uint16_t PCIO = 0;
    std::uint16_t PCMEM = 0;
    std::string_view file;
};

struct Network {
    Pool pool;
    SymbolTable symbols;
    SymbolEntry* Root = nullptr; // the node that was described last
    std::string Loader_exe;
    std::string Loader_param;

    // Of a description that was read without an error.
    const NetNode& root_node() const { return *static_cast<const NetNode*>(Root->value); }
};

// 0, or 1 after printing the first error.
[[nodiscard]] int parse_nli(Network& network, std::string_view path);

} // namespace kaldran::nethost
