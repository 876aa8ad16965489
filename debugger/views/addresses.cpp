/*
 * Steps addresses and turns them into the text and symbol names that views show. The free
 * functions work on an address by itself; the symbol methods of LoadedProgram ask the symbol
 * lookup and answer with an empty optional or a null pointer where it finds nothing. The data page
 * and the last function looked up are kept in members, so a repeated question needs no new lookup.
 */
#include "debugger/views/addresses.h"

#include "debugger/program/symbols/lookup.h"
#include "debugger/target/control/host_target.h"
#include "debugger/target/control/registers.h"
#include "debugger/target/interface/paged_address.h"
#include "platform/format.h"

namespace kaldran::debugger {
namespace {

std::optional<std::string> name_of(const VariableSym* symbol)
{
    return symbol != nullptr ? std::optional(symbol->name) : std::nullopt;
}

} // namespace

// A negative step wraps in unsigned arithmetic and the mask brings it back into range: 0 and -1
// give kAddressMask.
WordAddress view_address_plus(WordAddress address, int words)
{
    return WordAddress((address.value + static_cast<std::uint32_t>(words)) & kAddressMask);
}

std::string view_address_label(WordAddress address, std::int16_t page)
{
    PagedAddress paged = {address};
    const std::optional<std::string> text = addr_format(tgt_target(), paged, static_cast<std::uint16_t>(page));
    return text ? *text : pc_format("%06lx ", address);
}

std::uint32_t LoadedProgram::data_page() const
{
    // A register that cannot be read counts as page 0, and that answer is kept too.
    if (!data_page_)
        data_page_ = tgt_read_register(kRowDp).value_or(0);
    return *data_page_;
}

std::optional<DasmSymbol> LoadedProgram::data_at(WordAddress address) const
{
    const VariableSym* variable = sym_data_at(address);
    return variable != nullptr ? std::optional(DasmSymbol{variable->name, WordAddress(variable->value)}) : std::nullopt;
}

FunctionSym* LoadedProgram::function_holding(WordAddress address) const
{
    // Holds one address at a time, and a null result is kept like any other.
    if (!function_ || function_->first != address)
        function_ = {address, sym_function_at(address)};
    return function_->second;
}

std::optional<DasmSymbol> LoadedProgram::function_at(WordAddress address) const
{
    const FunctionSym* function = function_holding(address);
    return function != nullptr ? std::optional(DasmSymbol{function->name, function->start}) : std::nullopt;
}

std::optional<std::string> LoadedProgram::label_at(WordAddress address) const
{
    return name_of(sym_label_at(function_holding(address), address));
}

std::optional<std::string> LoadedProgram::local_at_offset(WordAddress address, int offset) const
{
    return name_of(sym_local_at_offset(offset, address));
}

} // namespace kaldran::debugger
