/*
 * Reaches the board's memory through a window that shows one page at a time. An address splits
 * into a page number, which goes to PORT_SBPM0, and an offset within the window's segment. Block
 * copies are cut at page ends, and each transfer is followed by a look at the SB error, which
 * throws. ld_load_off_chip builds on this to stream file data, with a RAM test before the first
 * write.
 */
#include "loaders/system_bus.h"

#include "loaders/load_status.h"

namespace kaldran::loaders {
namespace {

constexpr std::uint8_t kRamPatterns[] = {0x00, 0xFF, 0xA5, 0x5A, 0x9E};

// As many of `count` bytes as lie in the same window page as the first.
std::uint32_t bytes_in_page(const LoaderBoard& board, ByteAddress first, std::size_t count)
{
    // The rest is at least 1, so the copy loops always advance. With a 4096-byte window and
    // address 4000 it is 96, and a 200-byte copy starts with 96 bytes.
    const std::uint32_t rest = board.window_size() - first.value % board.window_size();
    return static_cast<std::uint32_t>(std::min<std::size_t>(count, rest));
}

boards::SbLocation ld_sb_locate(const LoaderBoard& board, ByteAddress address)
{
    // Areas are bounded in words, so the byte address is converted before it is compared.
    if (to_word_address(address) > board.sb_areas().back().last)
        throw LoadFailure{boards::BRD_E_PARAM};
    // With a 4096-byte window, address 10000 gives page 2 and offset 1808.
    return {static_cast<std::uint16_t>(address.value / board.window_size()),
            {board.smp_segment(), static_cast<std::uint16_t>(address.value % board.window_size())}};
}

// Brings the byte's page into the window, and says where the byte appears.
AdapterAddress ld_map_sb(const LoaderBoard& board, ByteAddress address)
{
    const boards::SbLocation place = ld_sb_locate(board, address);
    // The address returned below is good only until the next call, which may bring in another
    // page.
    board.host().out16(PORT_SBPM0, place.page);
    return place.pointer.address();
}

// True also when the board does not answer.
bool ld_sb_error(LoaderBoard& board)
{
    return set_or_unreadable(board.sb_error());
}

void check_sb_error(LoaderBoard& board)
{
    require(!ld_sb_error(board), LD_E_SB_ACCESS);
}

bool byte_keeps(LoaderBoard& board, AdapterAddress byte, std::uint8_t pattern)
{
    Bus& bus = board.host().bus;
    bus.write8(byte, pattern);
    // An SB error after the write or the read throws, so false means just that the byte came back
    // different.
    check_sb_error(board);
    const std::uint8_t read = bus.read8(byte);
    check_sb_error(board);
    return read == pattern;
}

} // namespace

std::uint32_t ld_read_word(LoaderBoard& board, WordAddress address)
{
    const std::uint32_t word = board.host().bus.read32(ld_map_sb(board, to_byte_address(address)));
    check_sb_error(board);
    return word;
}

void ld_write_word(LoaderBoard& board, WordAddress address, std::uint32_t word)
{
    board.host().bus.write32(ld_map_sb(board, to_byte_address(address)), word);
    check_sb_error(board);
}

void ld_far_copy(LoaderBoard& board, ByteView bytes, ByteAddress destination)
{
    while (!bytes.empty()) {
        const std::uint32_t count = bytes_in_page(board, destination, bytes.size());
        board.host().bus.write_block(ld_map_sb(board, destination), bytes.first(count));
        check_sb_error(board);
        bytes = bytes.subspan(count);
        destination += count;
    }
}

Bytes ld_read_sb(LoaderBoard& board, ByteAddress source, std::uint32_t count)
{
    Bytes bytes(count);
    for (std::span<std::uint8_t> rest = bytes; !rest.empty();) {
        const std::uint32_t chunk = bytes_in_page(board, source, rest.size());
        board.host().bus.read_block(ld_map_sb(board, source), rest.first(chunk));
        check_sb_error(board);
        rest = rest.subspan(chunk);
        source += chunk;
    }
    return bytes;
}

void ld_check_sb_ram(LoadSession& session, ByteAddress address)
{
    LoaderBoard& board = session.board;
    if (session.sb_ram_passed || !area_holds(board.sb_areas().front(), to_word_address(address), 1))
        return;

    const std::uint8_t control = board.host().in8(PORT_CONTROL);
    control_set(board.host(), CTL_CYCLE, kCycleByte);
    const Bytes found = ld_read_sb(board, address, 1);
    // The byte stays mapped for all patterns, since byte_keeps leaves the page register alone.
    const AdapterAddress byte = ld_map_sb(board, address);
    session.sb_ram_passed =
        std::ranges::all_of(kRamPatterns, [&](std::uint8_t pattern) { return byte_keeps(board, byte, pattern); });
    // The old value goes back before the verdict is raised, so a byte that fails is rewritten too.
    ld_far_copy(board, found, address);
    control_set(board.host(), CTL_CYCLE, control);
    require(session.sb_ram_passed, LD_E_SB_RAM);
}

void ld_load_off_chip(LoadSession& session, File& file, ByteAddress destination, std::uint32_t count)
{
    // The end is fixed before the borrowed part moves the destination on.
    const ByteAddress end = destination + count;
    // With a saved area of 256 bytes, destination 200 and count 100, 56 bytes go into the area and
    // 44 to the board from address 256.
    if (destination.value < session.saved_area.size()) {
        const auto rest = std::span(session.saved_area).subspan(destination.value);
        const auto borrowed = static_cast<std::uint32_t>(std::min<std::size_t>(count, rest.size()));
        require(file.read(rest.first(borrowed)), LD_E_FILE_READ);
        destination += borrowed;
    }
    for (Bytes chunk; destination < end; destination += static_cast<std::uint32_t>(chunk.size())) {
        // Asked for each chunk, because the destination may reach RAM only later; after one pass
        // it returns at once.
        ld_check_sb_ram(session, destination);
        chunk.resize(bytes_in_page(session.board, destination, end - destination));
        require(file.read(chunk), LD_E_FILE_READ);
        ld_far_copy(session.board, chunk, destination);
    }
}

} // namespace kaldran::loaders
