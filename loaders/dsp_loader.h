// The host's side of the small DSP program that writes on-chip memory, which no window reaches. It borrows the start
// of the board's RAM, and is driven through a mailbox there. The DSP's side is in dsp/.
#pragma once

#include "loaders/session.h"
#include "platform/files.h"
#include "sectfile/bsf/bsf.h"

namespace kaldran::loaders {

// The DSP's own memory, unless a loader says otherwise.
constexpr SbArea kOnChipArea = {WordAddress(0x800000), WordAddress(0x809FFF)};

// Where a mailbox keeps what, in words from its start.
struct MailboxLayout {
    std::optional<WordAddress> place; // none: the image's second word tells
    std::uint32_t ready_id = 0;
    std::uint32_t loader_id = 1;
    std::uint32_t handshake = 2;
    std::uint32_t result = 3;
    std::uint32_t command = 4;
    std::uint32_t address = 5;
    std::optional<std::uint32_t> sub_index;
    std::uint32_t count = 0;
    std::uint32_t buffer_address = 0;
    std::uint32_t buffer_size = 0;
};

constexpr MailboxLayout LoaderMailbox = {
    .place = std::nullopt, .sub_index = 6, .count = 7, .buffer_address = 8, .buffer_size = 9};
constexpr MailboxLayout CoffLoaderMailbox = {
    .place = WordAddress(1), .sub_index = std::nullopt, .count = 6, .buffer_address = 7, .buffer_size = 8};

enum LoaderCommand : std::uint32_t { LDR_CMD_W32 = 0x100, LDR_CMD_BYTE = 0x101, LDR_CMD_W16 = 0x102 };

// What a program says of itself when it is ready.
enum class ReadyId : std::uint32_t { Qdsp30 = 0x102, Qdsp3x = 0x103 };
enum class LoaderId : std::uint32_t { Bsf = 0xF1, Coff = 0xF2 };

struct DspLoaderProgram {
    std::span<const std::uint32_t> image;
    MailboxLayout mailbox;
    ReadyId ready_id;
    LoaderId loader_id;
    std::uint32_t borrowed_bytes; // the program and its buffer lie inside them

    // Handed over in the command word, which the program then clears.
    std::optional<std::uint32_t> dsp_type;
};

// A program that runs and has been accepted.
struct DspLoader {
    MailboxLayout layout;
    WordAddress mailbox;
    WordAddress buffer{};
    std::uint32_t buffer_words = 0;
};

// Saves the RAM that the program borrows, and starts it there. Once a run; ld_release_board removes it.
DspLoader ld_start_dsp_loader(LoadSession& session, const DspLoaderProgram& program);

// Has the DSP store the file's next `count` bytes, which are whole units of the format.
void ld_load_on_chip(LoaderBoard& board, const DspLoader& loader, File& file, ByteAddress destination,
                     std::uint32_t count, sectfile::BsfFormat format);

} // namespace kaldran::loaders
