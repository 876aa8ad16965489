/*
 * Starts a small program on the DSP and lets it store file data in on-chip memory.
 * ld_start_dsp_loader saves the borrowed RAM, puts the image there, fills the mailbox, releases
 * the DSP and checks its greeting. ld_load_on_chip then sends the file through the program's
 * buffer chunk by chunk, posting a command and waiting for the handshake after each copy. The
 * DspLoader that the start returns carries the mailbox and buffer addresses into the loads, so the
 * start has to come first.
 */
#include "loaders/dsp_loader.h"

#include "boards/console/tick_helpers.h"
#include "loaders/load_status.h"
#include "loaders/system_bus.h"

namespace kaldran::loaders {
namespace {

using sectfile::BsfFormat;

// Differs from a ready handshake, a good result and every known id, so a field that the DSP has
// not written cannot pass for an answer.
constexpr std::uint32_t kUnanswered = 0xFFFFFFFF;
constexpr std::uint32_t kHandshakeReady = 0;
constexpr std::uint32_t kHandshakePosted = 2;
constexpr double kAnswerSeconds = 1.0;
constexpr WordAddress kMailboxPointer{1};

std::uint32_t read_field(LoaderBoard& board, const DspLoader& loader, std::uint32_t field)
{
    return ld_read_word(board, loader.mailbox + field);
}

void write_field(LoaderBoard& board, const DspLoader& loader, std::uint32_t field, std::uint32_t value)
{
    ld_write_word(board, loader.mailbox + field, value);
}

void await_dsp(LoaderBoard& board, const DspLoader& loader)
{
    const auto ready = [&] { return read_field(board, loader, loader.layout.handshake) == kHandshakeReady; };
    require(boards::tick_wait_until(kAnswerSeconds, ready), LD_E_HANDSHAKE);
}

// The area's last word is inclusive: with four bytes a word, 0x1000 borrowed bytes allow words 0
// to 0x3FF.
bool is_borrowed(const DspLoaderProgram& program, WordAddress first, std::uint32_t words)
{
    return area_holds({WordAddress(0), WordAddress(program.borrowed_bytes / kBytesPerWord - 1)}, first, words);
}

void place_image(LoadSession& session, const DspLoaderProgram& program)
{
    ld_check_sb_ram(session, ByteAddress(0));
    // Has to precede the copy below, which overwrites these bytes.
    session.saved_area = ld_read_sb(session.board, ByteAddress(0), program.borrowed_bytes);
    Bytes image;
    for (const std::uint32_t word : program.image)
        append_le32(image, word);
    ld_far_copy(session.board, image, ByteAddress(0));
}

WordAddress find_mailbox(LoaderBoard& board, const DspLoaderProgram& program)
{
    const MailboxLayout& layout = program.mailbox;
    const WordAddress mailbox = layout.place ? *layout.place : WordAddress(ld_read_word(board, kMailboxPointer));
    // In both layouts buffer_size is the last field, so one more is the mailbox's length: 9 + 1 =
    // 10 words for LoaderMailbox. An address taken from the image is thus checked before anything
    // is written through it.
    require(is_borrowed(program, mailbox, layout.buffer_size + 1), LD_E_LOADER_INIT);
    return mailbox;
}

void prepare_mailbox(LoaderBoard& board, const DspLoaderProgram& program, const DspLoader& loader)
{
    const MailboxLayout& layout = loader.layout;
    // Done while the DSP is still in reset. A handshake left at 0 would let await_dsp return
    // before the program has run.
    for (const std::uint32_t field : {layout.result, layout.handshake, layout.ready_id, layout.loader_id})
        write_field(board, loader, field, kUnanswered);
    if (program.dsp_type)
        write_field(board, loader, layout.command, *program.dsp_type);
}

void accept_greeting(LoaderBoard& board, const DspLoaderProgram& program, DspLoader& loader)
{
    const MailboxLayout& layout = loader.layout;
    const auto field = [&](std::uint32_t index) { return read_field(board, loader, index); };
    loader.buffer = WordAddress(field(layout.buffer_address));
    loader.buffer_words = field(layout.buffer_size);

    const bool expected_program =
        ReadyId{field(layout.ready_id)} == program.ready_id && LoaderId{field(layout.loader_id)} == program.loader_id;
    const bool started_well = field(layout.result) == 0 && (!program.dsp_type || field(layout.command) == 0);
    // The buffer address and size come from the DSP. Later copies rely on them, so they must be
    // non-zero and stay inside the saved RAM.
    const bool has_buffer = loader.buffer != WordAddress(0) && loader.buffer_words != 0 &&
                            is_borrowed(program, loader.buffer, loader.buffer_words);
    require(expected_program && started_well && has_buffer, LD_E_LOADER_INIT);
}

LoaderCommand command_for(BsfFormat format)
{
    if (format == BsfFormat::W32)
        return LDR_CMD_W32;
    return format == BsfFormat::W16 ? LDR_CMD_W16 : LDR_CMD_BYTE;
}

// The buffer holds `count` bytes for `destination`.
void store_buffer(LoaderBoard& board, const DspLoader& loader, ByteAddress destination, std::uint32_t count,
                  BsfFormat format)
{
    const MailboxLayout& layout = loader.layout;
    const std::uint32_t unit = bsf_unit_bytes(format);
    write_field(board, loader, layout.command, command_for(format));
    write_field(board, loader, layout.address, to_word_address(destination).value);
    // The word address drops the position inside the word, which goes here in units: byte address
    // 6 in W16 is word 1, and 6 % 4 / 2 gives unit 1.
    if (layout.sub_index)
        write_field(board, loader, *layout.sub_index, destination.value % kBytesPerWord / unit);
    write_field(board, loader, layout.count, count / unit);
    // Posted last, when the buffer and all other fields are in place.
    write_field(board, loader, layout.handshake, kHandshakePosted);
    await_dsp(board, loader);
    // Only the low 16 bits count, as a signed number: 0x000A is thrown as 10, which is
    // DSPLD_E_WRITE.
    if (const auto result = static_cast<std::int16_t>(read_field(board, loader, layout.result)); result != 0)
        throw LoadFailure{result};
}

} // namespace

DspLoader ld_start_dsp_loader(LoadSession& session, const DspLoaderProgram& program)
{
    LoaderBoard& board = session.board;
    ld_reset_dsp(board);
    place_image(session, program);
    DspLoader loader{program.mailbox, find_mailbox(board, program)};
    prepare_mailbox(board, program, loader);
    ld_release_dsp(board);
    await_dsp(board, loader);
    accept_greeting(board, program, loader);
    return loader;
}

void ld_load_on_chip(LoaderBoard& board, const DspLoader& loader, File& file, ByteAddress destination,
                     std::uint32_t count, BsfFormat format)
{
    Bytes chunk;
    // A count of 0 does nothing. With a buffer of 256 words, 2500 bytes go as 1024, 1024 and 452.
    // Full chunks are whole words, so they never split a unit.
    for (const ByteAddress end = destination + count; destination < end;) {
        const std::uint32_t size = std::min(end - destination, loader.buffer_words * kBytesPerWord);
        chunk.resize(size);
        require(file.read(chunk), LD_E_FILE_READ);
        ld_far_copy(board, chunk, to_byte_address(loader.buffer));
        store_buffer(board, loader, destination, size, format);
        destination += size;
    }
}

} // namespace kaldran::loaders
