// Addresses with a page word beside them. With paging off no address is paged and none of these touches the target.
#pragma once

#include "debugger/target/interface/target.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kaldran::debugger {

constexpr std::uint16_t kProgramSpace = 0;

// A page word that stands for whatever page the target has selected.
constexpr std::uint16_t kCurrentPage = 0xFFFF;

struct PagedAddress {
    WordAddress address;
    std::uint16_t page = kCurrentPage;
};

bool addr_paging_on(const Target& target, std::uint16_t space);
bool addr_is_paged(const Target& target, WordAddress address, std::uint16_t space);

// The page that the target has selected, or 0 where paging does not apply or the target does not answer.
std::uint16_t addr_read_page(Target& target, std::uint16_t space);
[[nodiscard]] bool addr_write_page(Target& target, std::uint16_t page, std::uint16_t space);

// Completes a paged address whose page word is kCurrentPage from the target.
PagedAddress addr_with_page(Target& target, WordAddress address, std::uint16_t page);

// The address and a blank, with its page word completed as above. Nothing when paging is off for the space.
std::optional<std::string> addr_format(Target& target, PagedAddress& value, std::uint16_t space = kProgramSpace);

} // namespace kaldran::debugger
