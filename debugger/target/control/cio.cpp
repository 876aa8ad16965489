/*
 * Serves the requests that the DSP program makes by stopping on a breakpoint. cio_init finds the
 * routine and the buffer by their symbols. When the program stops on that routine, cio_check_stop
 * reads the buffer, has cio_serve carry out the request and writes the reply back.
 * cio_serve_pending does the same before a start if the stop was not served, and the served flag
 * shared by the two keeps a request from being carried out twice.
 */
#include "debugger/target/control/cio.h"

#include "debugger/program/symbols/lookup.h"
#include "debugger/shell/settings/options.h"
#include "debugger/shell_calls/shell_calls.h"
#include "debugger/target/control/breakpoints.h"
#include "debugger/target/control/cio_host.h"
#include "debugger/target/control/host_target.h"
#include "debugger/target/control/memory.h"
#include "debugger/target/control/registers.h"

#include <algorithm>
#include <utility>

namespace kaldran::debugger {
namespace {

// Word offsets in the program's buffer.
constexpr std::uint32_t kLengthWord = 0;
constexpr std::uint32_t kCommandWord = 1;
// The 8 parameter bytes fill two words, so request data begins at word 2 + 2 = 4. A reply has no
// command word, which puts its parameters and data one word lower, at 1 and 3.
constexpr std::uint32_t kRequestParameters = 2;
constexpr std::uint32_t kRequestData = 4;
constexpr std::uint32_t kReplyParameters = 1;
constexpr std::uint32_t kReplyData = 3;

struct CioState {
    bool active = false;
    WordAddress request_routine;
    // Empty when the program has no exit symbol; an empty value equals no address, so cio_is_exit
    // then answers false.
    std::optional<WordAddress> exit_routine;
    WordAddress buffer;
    bool served = false; // the request on which the target stands
    CioFiles files;      // they stay open from one load to the next
};

CioState cio;

// Rounds up: 5 bytes need (5 + 3) / 4 = 2 words, and 0 bytes need none.
std::size_t word_count(std::size_t byte_count)
{
    return (byte_count + kBytesPerWord - 1) / kBytesPerWord;
}

// Bytes travel four to a word, the least significant first.
bool read_bytes(WordAddress address, std::span<std::uint8_t> bytes)
{
    std::vector<std::uint32_t> words(word_count(bytes.size()));
    if (!words.empty() && !tgt_read_block(address, words))
        return false;
    Bytes unpacked;
    for (const std::uint32_t word : words)
        append_le32(unpacked, word);
    // Whole words were read, so up to three bytes beyond the wanted ones are dropped here.
    std::copy_n(unpacked.begin(), bytes.size(), bytes.begin());
    return true;
}

bool write_bytes(WordAddress address, ByteView bytes)
{
    std::vector<std::uint32_t> words(word_count(bytes.size()));
    Bytes padded(bytes.begin(), bytes.end());
    // Zeros fill up the last word, because load_le32 takes four bytes at a time. Writing 5 bytes
    // thus overwrites 8 in the target.
    padded.resize(words.size() * kBytesPerWord);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = load_le32(padded, i * kBytesPerWord);
    return words.empty() || tgt_write_block(address, words);
}

CioBuffer cio_read_request()
{
    CioBuffer request;
    // The low 16 bits are the length and, in the next word, the low 8 bits the command. A failed
    // read counts as 0: no data, or a command that cio_serve does not know and leaves unanswered.
    request.data.resize(static_cast<std::uint16_t>(tgt_read_word(cio.buffer + kLengthWord).value_or(0)));
    request.command = static_cast<std::uint8_t>(tgt_read_word(cio.buffer + kCommandWord).value_or(0));
    if (!read_bytes(cio.buffer + kRequestParameters, request.parameters))
        cmd_print(FIELD_TEXT, "\r>> error in parm read");

    // An oversized request is going to be refused; its data need not be fetched.
    const WordAddress data = cio.buffer + kRequestData;
    if (request.data.size() <= kCioMaxData && !read_bytes(data, request.data)) {
        cmd_printf(FIELD_TEXT, "\r>> error in data read at %lx %d", data, word_count(request.data.size()) * kWordBits);
        // With no data left, a write request for one or more bytes fails in serve_write instead of
        // putting out zeros.
        request.data.clear();
    }
    return request;
}

void cio_write_reply(const CioBuffer& reply)
{
    // Kept in a variable so that the parameters are still written when the length could not be.
    const bool length_written = tgt_write_word(cio.buffer + kLengthWord, static_cast<std::uint32_t>(reply.data.size()));
    if (!write_bytes(cio.buffer + kReplyParameters, reply.parameters) || !length_written)
        cmd_print(FIELD_TEXT, "\r>> Error in write parms");
    if (const WordAddress data = cio.buffer + kReplyData; !write_bytes(data, reply.data))
        cmd_printf(FIELD_TEXT, "\r>> Error in write data %lx %d", data, word_count(reply.data.size()) * kWordBits);
}

void cio_perform()
{
    // For an unknown command the program's buffer stays as it was.
    CioBuffer buffer = cio_read_request();
    if (cio_serve(buffer, cio.files))
        cio_write_reply(buffer);
}

} // namespace

bool cio_init()
{
    // Cleared first, so that each early return below leaves the service off and addresses from an
    // earlier load no longer count.
    cio.active = false;
    const std::optional<WordAddress> request_routine = dbg_options().c_io ? sym_address_of("C$$IO$$") : std::nullopt;
    if (!request_routine)
        return false;
    if (!bp_set(*request_routine, BP_TYPE_CIO)) {
        cmd_print(ERROR_MSG, "\rWarning - Cannot initialize C I/O system");
        return false;
    }
    cio.request_routine = *request_routine;

    cio.exit_routine = sym_address_of("C$$EXIT");
    // A missing exit point brings only a warning; requests are served all the same.
    if (!cio.exit_routine || !bp_set(*cio.exit_routine, BP_TYPE_CIO))
        cmd_print(ERROR_MSG, "\rWarning - Program exit point not found");

    const std::optional<WordAddress> buffer = sym_address_of("_CIOBUF_");
    if (!buffer)
        return false;
    cio.buffer = *buffer;
    cio.active = true;
    return true;
}

CioStop cio_check_stop(WordAddress address)
{
    if (cio.active && address == cio.request_routine) {
        cio_perform();
        cio.served = true;
        return CioStop::Served;
    }
    return cio_is_exit(address) ? CioStop::Exited : CioStop::Other;
}

// A PC that has only reached the breakpoint, without executing its trap, is going to stop there again.
void cio_serve_pending()
{
    const bool trapped = cio.active && tgt_target().state.breakpoint_stop == cio.request_routine;
    // The exchange stands first so that the flag is cleared on each call, whatever the other tests
    // say. The PC is read only when both of them hold.
    if (!std::exchange(cio.served, false) && trapped && tgt_read_pc() == cio.request_routine)
        cio_perform();
}

bool cio_is_exit(WordAddress address)
{
    return cio.active && address == cio.exit_routine;
}

} // namespace kaldran::debugger
