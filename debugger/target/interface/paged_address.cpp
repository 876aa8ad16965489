#include "debugger/target/interface/paged_address.h"

#include "platform/format.h"

namespace kaldran::debugger {
namespace {

// A paged system keeps its page value in target register 0.
constexpr std::uint16_t kPageRegister = 0;

constexpr unsigned kOffsetBits = 16;
constexpr std::uint16_t kKeptPageBits = 0x00FF;

PagedAddress completed(Target& target, PagedAddress value, std::uint16_t space)
{
    if (value.page == kCurrentPage && addr_is_paged(target, value.address, space))
        value.page = addr_read_page(target, space) | (value.page & kKeptPageBits);
    return value;
}

} // namespace

bool addr_paging_on(const Target& target, std::uint16_t space)
{
    return target.paging.on && target.paging.program && space == kProgramSpace;
}

bool addr_is_paged(const Target& target, WordAddress address, std::uint16_t space)
{
    const PagingSettings& paging = target.paging;
    const std::uint32_t place = address.value & kAddressMask;
    return paging.on && space == kProgramSpace &&
           ((paging.program && place >= paging.program_boundary) || (paging.data && place >= paging.data_boundary));
}

std::uint16_t addr_read_page(Target& target, std::uint16_t space)
{
    std::uint32_t page = 0;
    if (!addr_paging_on(target, space) ||
        !tgt_request(target, TGT_READ_REG, {.first_register = kPageRegister, .buffer = {&page, 1}}))
        return 0;
    return static_cast<std::uint16_t>(page);
}

bool addr_write_page(Target& target, std::uint16_t page, std::uint16_t space)
{
    std::uint32_t value = page;
    return !addr_paging_on(target, space) ||
           tgt_request(target, TGT_WRITE_REG, {.first_register = kPageRegister, .buffer = {&value, 1}});
}

PagedAddress addr_with_page(Target& target, WordAddress address, std::uint16_t page)
{
    return completed(target, {address, page}, kProgramSpace);
}

std::optional<std::string> addr_format(Target& target, PagedAddress& value, std::uint16_t space)
{
    if (!addr_paging_on(target, space))
        return std::nullopt;
    if (!addr_is_paged(target, value.address, space))
        return pc_format("     %06lx ", value.address.value & kAddressMask);
    value = completed(target, value, space);
    return pc_format("%06lx ", value.address.value << kOffsetBits | value.page);
}

} // namespace kaldran::debugger
