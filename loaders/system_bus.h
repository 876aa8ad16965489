// Moving bytes between the host and the board's system bus, a window page at a time. An SB error is a failure.
#pragma once

#include "loaders/session.h"
#include "platform/files.h"

namespace kaldran::loaders {

// Whether the `words` from `first` on lie inside the area. Sums do not wrap.
constexpr bool area_holds(SbArea area, WordAddress first, std::uint32_t words)
{
    return area.first <= first && std::uint64_t{first.value} + words <= std::uint64_t{area.last.value} + 1;
}

// Each is one access, so that neither side ever sees a part of the word.
std::uint32_t ld_read_word(LoaderBoard& board, WordAddress address);
void ld_write_word(LoaderBoard& board, WordAddress address, std::uint32_t word);

void ld_far_copy(LoaderBoard& board, ByteView bytes, ByteAddress destination);
Bytes ld_read_sb(LoaderBoard& board, ByteAddress source, std::uint32_t count);

// Tries some patterns on the byte and puts its value back. It does nothing once a byte has passed, nor to a peripheral.
void ld_check_sb_ram(LoadSession& session, ByteAddress address);

// Copies the file's next `count` bytes. Those for RAM that the DSP-side loader has borrowed go into the saved area.
void ld_load_off_chip(LoadSession& session, File& file, ByteAddress destination, std::uint32_t count);

} // namespace kaldran::loaders
