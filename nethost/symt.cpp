/*
 * Finds names in 256 sorted chains; symbol walks the chain that the hash picks and links a missing
 * name in at its place.
 */
#include "nethost/symt.h"

namespace kaldran::nethost {

void symbol_init(SymbolTable& table)
{
    table = {};
}

std::uint8_t symbol_hash(std::string_view name)
{
    // The sum wraps at 256: "ab" gives 97 * 3 + 98 = 389, so chain 133.
    std::uint8_t hash = 0;
    for (const char c : name)
        hash = static_cast<std::uint8_t>(hash * 3 + c);
    return hash;
}

SymbolEntry* symbol(SymbolTable& table, Pool& pool, std::string_view name, SymbolMode mode)
{
    // This points at the link, not the entry, so inserting at the head needs no special case.
    SymbolEntry** link = &table.chains[symbol_hash(name)];
    while (*link && (*link)->name < name)
        link = &(*link)->next;
    if (*link && (*link)->name == name)
        return *link;
    if (mode == SymbolMode::Find)
        return nullptr;

    auto& entry = salloc_record<SymbolEntry>(pool);
    entry = {.next = *link, .name = mode == SymbolMode::InsertCopy ? salloc_text(pool, name) : name};
    ++table.count;
    return *link = &entry;
}

} // namespace kaldran::nethost
