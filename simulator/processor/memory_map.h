// The processor's address space.
#pragma once

#include "hardware/address.h"

#include <array>
#include <cstdint>
#include <optional>

namespace kaldran::sim {

// One word for each address. Those outside the RAM are never written, and so read 0.
using MemoryWords = std::array<std::uint32_t, kAddressMask + 1>;

// Which addresses hold RAM.
class MemoryMap {
public:
    static constexpr std::uint32_t kPageWords = 0x1000;

    // The area, both ends included, must consist of whole pages.
    void add_ram(WordAddress first, WordAddress last)
    {
        for (std::uint32_t page = page_of(first); page <= page_of(last); ++page)
            ram_[page] = true;
    }

    // A store to this word of RAM also sets ProcessorSignals::doorbell_rung.
    void set_doorbell(WordAddress address) { doorbell_ = address; }

    bool is_ram(WordAddress address) const { return ram_[page_of(address)]; }
    bool is_doorbell(WordAddress address) const { return doorbell_ == address; }

private:
    static std::uint32_t page_of(WordAddress address) { return (address.value & kAddressMask) / kPageWords; }

    std::array<bool, (kAddressMask + 1) / kPageWords> ram_{};
    std::optional<WordAddress> doorbell_;
};

} // namespace kaldran::sim
