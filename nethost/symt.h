// The hashed table of the names in a network description.
#pragma once

#include "nethost/sall.h"

#include <cstdint>

namespace kaldran::nethost {

enum class SymbolKind { Unset = 0, Node = 1 };

// Lies in the pool. The entry's owner sets what the name stands for.
struct SymbolEntry {
    SymbolEntry* next = nullptr;
    std::string_view name;
    void* value = nullptr;
    SymbolKind kind = SymbolKind::Unset;
};

struct SymbolTable {
    std::array<SymbolEntry*, 256> chains{}; // each in ascending order of names
    int count = 0;
};

enum class SymbolMode {
    Find = 0,
    Insert = 1, // the new entry refers to the caller's text
    InsertCopy = 2,
};

void symbol_init(SymbolTable& table);

// The index of the name's chain.
std::uint8_t symbol_hash(std::string_view name);

// The name's entry; null only for a name that is absent and not to be inserted.
SymbolEntry* symbol(SymbolTable& table, Pool& pool, std::string_view name, SymbolMode mode);

} // namespace kaldran::nethost
