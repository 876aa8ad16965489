// Addresses as the windows show them: as the label of a row, and by the names that the loaded program gives them.
#pragma once

#include "debugger/views/disassembler/disassembler.h"
#include "hardware/address.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace kaldran::debugger {

struct FunctionSym;

// That many words further on (or back), wrapping at the end of the address space.
WordAddress view_address_plus(WordAddress address, int words);

// With a closing blank; longer while paging is on.
std::string view_address_label(WordAddress address, std::int16_t page);

// It reads DP at most once and keeps the function of the address last asked about, so make one for each batch of
// instructions.
class LoadedProgram : public DasmProgram {
public:
    std::uint32_t data_page() const override;
    std::optional<DasmSymbol> data_at(WordAddress address) const override;
    std::optional<DasmSymbol> function_at(WordAddress address) const override;
    std::optional<std::string> label_at(WordAddress address) const override;
    std::optional<std::string> local_at_offset(WordAddress address, int offset) const override;

private:
    // A row asks for the function of its address more than once.
    FunctionSym* function_holding(WordAddress address) const;

    mutable std::optional<std::uint32_t> data_page_;
    mutable std::optional<std::pair<WordAddress, FunctionSym*>> function_;
};

} // namespace kaldran::debugger
