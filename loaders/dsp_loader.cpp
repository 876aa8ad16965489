#include "loaders/dsp_loader.h"

#include "boards/console/tick_helpers.h"
#include "loaders/load_status.h"
#include "loaders/system_bus.h"

namespace kaldran::loaders {
namespace {

using sectfile::BsfFormat;

constexpr std::uint32_t kUnanswered = 0xFFFFFFFF;
constexpr std::uint32_t kHandshakeReady = 0;
constexpr std::uint32_t kHandshakePosted = 2;
constexpr double kAnswerSeconds = 1.0;
constexpr WordAddress kMailboxPointer{1};

std::uint32_t read_word(LoaderBoard& board, WordAddress address)
{
    return load_le32(ld_read_sb(board, to_byte_address(address), kBytesPerWord), 0);
}

// In one access, so that the DSP never sees a part of it.
void write_word(LoaderBoard& board, WordAddress address, std::uint32_t word)
{
    board.host().bus.write32(ld_map_sb(board, to_byte_address(address)), word);
    require(!ld_sb_error(board), LD_E_SB_ACCESS);
}

// The clock is read first, so the DSP has had a last look even if this program was kept waiting itself.
void await_dsp(LoaderBoard& board, const DspLoader& loader)
{
    const boards::TickTimer timer = boards::tick_timer_start(kAnswerSeconds);
    for (bool expired = false;
         read_word(board, loader.mailbox + loader.program.mailbox.handshake) != kHandshakeReady;) {
        require(!expired, LD_E_HANDSHAKE);
        expired = tick_timer_left(timer) < 0;
    }
}

std::int16_t read_result(LoaderBoard& board, const DspLoader& loader)
{
    return static_cast<std::int16_t>(read_word(board, loader.mailbox + loader.program.mailbox.result));
}

bool is_borrowed(const DspLoaderProgram& program, WordAddress first, std::uint32_t words)
{
    return area_holds({WordAddress(0), WordAddress(program.borrowed_bytes / kBytesPerWord - 1)}, first, words);
}

void place_image(LoadSession& session, const DspLoaderProgram& program)
{
    ld_check_sb_ram(session, ByteAddress(0));
    session.saved_area = ld_read_sb(session.board, ByteAddress(0), program.borrowed_bytes);
    Bytes image;
    for (const std::uint32_t word : program.image)
        append_le32(image, word);
    ld_far_copy(session.board, image, ByteAddress(0));
}

void prepare_mailbox(LoaderBoard& board, DspLoader& loader)
{
    const MailboxLayout& layout = loader.program.mailbox;
    loader.mailbox = layout.place ? *layout.place : WordAddress(read_word(board, kMailboxPointer));
    require(is_borrowed(loader.program, loader.mailbox, layout.buffer_size + 1), LD_E_LOADER_INIT);
    for (const std::uint32_t field : {layout.result, layout.handshake, layout.ready_id, layout.loader_id})
        write_word(board, loader.mailbox + field, kUnanswered);
    if (loader.program.dsp_type)
        write_word(board, loader.mailbox + layout.command, *loader.program.dsp_type);
}

void accept_greeting(LoaderBoard& board, DspLoader& loader)
{
    const DspLoaderProgram& program = loader.program;
    const auto field = [&](std::uint32_t index) { return read_word(board, loader.mailbox + index); };
    loader.buffer = WordAddress(field(program.mailbox.buffer_address));
    loader.buffer_words = field(program.mailbox.buffer_size);

    const bool expected_program = ReadyId{field(program.mailbox.ready_id)} == program.ready_id &&
                                  LoaderId{field(program.mailbox.loader_id)} == program.loader_id;
    const bool content =
        field(program.mailbox.result) == 0 && (!program.dsp_type || field(program.mailbox.command) == 0);
    const bool has_buffer = loader.buffer != WordAddress(0) && loader.buffer_words != 0 &&
                            is_borrowed(program, loader.buffer, loader.buffer_words);
    require(expected_program && content && has_buffer, LD_E_LOADER_INIT);
}

void ld_start_dsp_loader(LoadSession& session, DspLoader& loader)
{
    ld_reset_dsp(session.board);
    place_image(session, loader.program);
    prepare_mailbox(session.board, loader);
    ld_release_dsp(session.board);
    await_dsp(session.board, loader);
    accept_greeting(session.board, loader);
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
    const MailboxLayout& layout = loader.program.mailbox;
    write_word(board, loader.mailbox + layout.command, command_for(format));
    write_word(board, loader.mailbox + layout.address, to_word_address(destination).value);
    if (layout.sub_index)
        write_word(board, loader.mailbox + *layout.sub_index,
                   destination.value % kBytesPerWord / bsf_unit_bytes(format));
    write_word(board, loader.mailbox + layout.count, count / bsf_unit_bytes(format));
    write_word(board, loader.mailbox + layout.handshake, kHandshakePosted);
    await_dsp(board, loader);
    if (const std::int16_t result = read_result(board, loader); result != 0)
        throw LoadFailure{result};
}

} // namespace

void ld_load_on_chip(LoadSession& session, DspLoader& loader, File& file, ByteAddress destination, std::uint32_t count,
                     BsfFormat format)
{
    if (session.saved_area.empty())
        ld_start_dsp_loader(session, loader);

    Bytes chunk;
    for (const ByteAddress end = destination + count; destination < end;) {
        const std::uint32_t size = std::min(end - destination, loader.buffer_words * kBytesPerWord);
        chunk.resize(size);
        require(file.read(chunk), LD_E_FILE_READ);
        ld_far_copy(session.board, chunk, to_byte_address(loader.buffer));
        store_buffer(session.board, loader, destination, size, format);
        destination += size;
    }
}

} // namespace kaldran::loaders
