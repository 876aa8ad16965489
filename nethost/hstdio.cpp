/*
 * Carries out the DSP program's file requests, one for each call of Stdio. The first call puts the
 * standard streams into the table. After that the handle in the request is turned into a Stream,
 * the sub code picks a row of kOperations, and the row's function returns the result, which is
 * stored in 16 bits. Texts, data and wider values go into the payload of the reply, which the
 * functions fill themselves. The table belongs to the FileService and keeps the streams open from
 * one request to the next.
 */
#include "nethost/hstdio.h"

#include <algorithm>

namespace kaldran::nethost {
namespace {

// Where a request has its fields.
constexpr std::size_t kHandle = 4;
constexpr std::size_t kSecondArgument = 6;
constexpr std::size_t kThirdArgument = 8;

constexpr std::size_t kInputEntry = 0;
constexpr std::size_t kOutputEntry = 1;
// The entries before this one are for the standard streams. Sio_Fopen does not give them out even
// when they are empty, so the first file gets handle 4.
constexpr std::size_t kFirstFileEntry = 3;

constexpr int kLargestLineBuffer = 240;
constexpr int kEndOfFileFlag = 0x20;
constexpr int kErrorFlag = 0x10;

// One request. Each operation returns its result.
struct Call {
    SioFileTable& table;
    const HostRequest& request;
    HostReply& reply;
    Stream* stream; // the handle's; null for a bad one

    int handle() const { return request.short_at(kHandle); }
    int argument() const { return request.short_at(kSecondArgument); }
    // The same 16 bits as argument(), but without a sign: FFFFh is -1 there and 65535 here.
    std::size_t size() const { return static_cast<std::uint16_t>(argument()); }
    void drop_stream() const { table[static_cast<std::size_t>(handle() - 1)].reset(); }
};

int zero_or_failed(bool succeeded)
{
    return succeeded ? 0 : kFailed;
}

int zero_or_error_number(bool succeeded)
{
    return static_cast<int>(succeeded ? DosError::None : last_dos_error());
}

bool write_text(Stream& stream, std::string_view text)
{
    return stream.write(bytes_of(text)) == text.size();
}

// The text goes out with a NUL at its end, so it is cut at the first NUL that was read: "ab\0cd"
// arrives as "ab", with result 0. Without a line the reply has an empty text and result -1.
int reply_with_line(HostReply& reply, const std::optional<std::string>& line)
{
    reply.set_text(line ? std::string_view(*line).substr(0, line->find('\0')) : "");
    return zero_or_failed(line.has_value());
}

// The words are appended behind word 0, so the count has to be 1 on entry, as preset() leaves it,
// and becomes 12. On failure the reply keeps its one word, and the result is the error number.
int reply_with_status(HostReply& reply, const std::optional<SioStatRecord>& status)
{
    if (status) {
        reply.append_words(status->device, status->inode, status->mode, status->links, status->user, status->group,
                           status->special_device, status->size, status->accessed, status->modified, status->changed);
    }
    return zero_or_error_number(status.has_value());
}

// The mode begins at the first whole word behind the name and its NUL. The name "DATA.TXT" fills
// bytes 4 to 11, its NUL is byte 12, and the mode is read from byte 16. A failed open leaves the
// entry empty for the next request.
int Sio_Fopen(const Call& call)
{
    for (std::size_t entry = kFirstFileEntry; entry < call.table.size(); ++entry) {
        if (!call.table[entry]) {
            call.table[entry] = Stream::open(call.request.string_at(kPayload), call.request.string_after(kPayload));
            return call.table[entry] ? static_cast<int>(entry + 1) : kFailed;
        }
    }
    return kFailed;
}

int Sio_Freopen(const Call& call)
{
    if (call.stream->reopen(call.request.string_at(kThirdArgument), call.request.string_after(kThirdArgument)))
        return call.handle();
    // The entry is emptied, so that later requests with this handle find no stream.
    call.drop_stream();
    return kFailed;
}

// The stream is gone even when the close fails.
int Sio_Fclose(const Call& call)
{
    const bool closed = call.stream->close();
    call.drop_stream();
    return zero_or_failed(closed);
}

int Sio_Feof(const Call& call)
{
    return call.stream->at_end() ? kEndOfFileFlag : 0;
}

int Sio_Ferror(const Call& call)
{
    return call.stream->has_error() ? kErrorFlag : 0;
}

// Stdio calls this before it looks at needs_stream, so a bad handle has to be caught here.
void Sio_Clearerr(const Call& call)
{
    if (call.stream)
        call.stream->clear_indicators();
}

int Sio_Fflush(const Call& call)
{
    return zero_or_failed(call.stream->flush());
}

int Sio_Setvbuf(const Call& call)
{
    const int mode = call.argument();
    const auto size = static_cast<std::uint16_t>(call.request.short_at(kThirdArgument));
    // The mode is checked before the cast, so that no number outside the enumeration reaches
    // set_buffering.
    return zero_or_failed(mode >= 0 && mode <= static_cast<int>(Buffering::None) &&
                          call.stream->set_buffering(static_cast<Buffering>(mode), size));
}

int Sio_Fgetc(const Call& call)
{
    const std::optional<std::uint8_t> byte = call.stream->get();
    // A byte of FFh gives 255, stored as 00FFh, and stays distinct from the -1 of a failure,
    // stored as FFFFh.
    return byte ? *byte : kFailed;
}

int Sio_Ungetc(const Call& call)
{
    const auto byte = static_cast<std::uint8_t>(call.argument());
    // The whole argument is compared with EOF, not its low byte: -1 is refused, while 255 is
    // pushed back as FFh.
    return call.argument() != EOF && call.stream->unget(byte) ? byte : kFailed;
}

int Sio_Fgets(const Call& call)
{
    // The argument is the size of the caller's buffer with its NUL, so 240 reads at most 239
    // characters. Zero must not get through, because size() - 1 would wrap round. A bad handle is
    // handled here so that the reply still gets its empty text.
    const bool possible = call.stream && call.argument() > 0 && call.argument() <= kLargestLineBuffer;
    return reply_with_line(call.reply, possible ? call.stream->read_line(call.size() - 1) : std::nullopt);
}

// What does not fit the reply is left for the next read.
int Sio_Gets(const Call& call)
{
    std::optional<Stream>& input = call.table[kInputEntry];
    std::optional<std::string> line = input ? input->read_line(kLongestReplyText + 1) : std::nullopt;
    // One character more than fits is asked for, 252 against 251. If the last one is the newline,
    // it is dropped, as C's gets does. If 252 characters came without one, the last is put back
    // and 251 are sent. A shorter line without a newline ended with the input and stays whole.
    if (line && (line->ends_with('\n') || line->size() > kLongestReplyText)) {
        if (line->back() != '\n')
            std::ignore = input->unget(static_cast<std::uint8_t>(line->back()));
        line->pop_back();
    }
    return reply_with_line(call.reply, line);
}

int Sio_Fread(const Call& call)
{
    // The stream reads straight into the reply, at most 252 bytes however many are asked for. The
    // word count is rounded up, so the result carries the exact number: 10 bytes make a reply of 4
    // words with result 10. A bad handle reads 0 bytes.
    const std::span<std::uint8_t> room = call.reply.payload().first(std::min(call.size(), kMostPayloadBytes));
    const std::size_t count = call.stream ? call.stream->read(room) : 0;
    call.reply.set_payload_size(count);
    return static_cast<int>(count);
}

int Sio_Fputc(const Call& call)
{
    const std::array byte{static_cast<std::uint8_t>(call.argument())};
    return call.stream->write(byte) == 1 ? byte.front() : kFailed;
}

int Sio_Fputs(const Call& call)
{
    const std::string_view text = call.request.string_at(kThirdArgument);
    if (!write_text(*call.stream, text))
        return kFailed;
    // The result is the last character written, as 0 to 255, and 0 for an empty text, so that
    // neither looks like a failure.
    return text.empty() ? 0 : static_cast<std::uint8_t>(text.back());
}

// The request has its text where others have the handle, so the stream comes from the table,
// whatever call.stream is.
int Sio_Puts(const Call& call)
{
    std::optional<Stream>& output = call.table[kOutputEntry];
    return output && write_text(*output, std::string(call.request.string_at(kPayload)) + '\n') ? '\n' : kFailed;
}

int Sio_Fwrite(const Call& call)
{
    // The data ends with the request, even if the stated size is larger: of 5 words, 20 bytes, the
    // 12 from byte 8 on are written, and a size of 100 gives result 12.
    const ByteView sent = call.request.data_from(kThirdArgument);
    return call.stream ? static_cast<int>(call.stream->write(sent.first(std::min(call.size(), sent.size())))) : 0;
}

int Sio_Fseek(const Call& call)
{
    const std::optional<SeekOrigin> origin = seek_origin(call.argument());
    return zero_or_failed(origin && call.stream->seek(call.request.long_at(kThirdArgument), *origin));
}

int Sio_Fsetpos(const Call& call)
{
    return zero_or_error_number(call.stream->seek(call.request.long_at(kThirdArgument), SeekOrigin::Start));
}

// The position needs 32 bits and goes into word 1, while the result tells only of success. That
// word is sent in every case, with -1 when there is no position, which is why the table lets bad
// handles through to this function.
int Sio_Ftell(const Call& call)
{
    const std::optional<std::int32_t> position = call.stream ? call.stream->position() : std::nullopt;
    call.reply.append_words(position.value_or(kFailed));
    return call.stream ? zero_or_error_number(position.has_value()) : kFailed;
}

int Sio_Remove(const Call& call)
{
    return zero_or_error_number(remove_file(call.request.string_at(kPayload)));
}

int Sio_Rename(const Call& call)
{
    return zero_or_error_number(rename_file(call.request.string_at(kPayload), call.request.string_after(kPayload)));
}

int Sio_Fileno(const Call& call)
{
    return call.stream->descriptor();
}

// NETHOST's other descriptors are none of the DSP program's business.
int Sio_Fstat(const Call& call)
{
    // The request gives a descriptor, as Sio_Fileno returns it, not a handle, so the open streams
    // are searched for it.
    for (const std::optional<Stream>& stream : call.table) {
        if (stream && stream->descriptor() == call.request.short_at(kPayload))
            return reply_with_status(call.reply, stream->status());
    }
    return static_cast<int>(DosError::BadFileNumber);
}

int Sio_Stat(const Call& call)
{
    return reply_with_status(call.reply, file_status(call.request.string_at(kPayload)));
}

struct Operation {
    FileOperation code;
    int (*perform)(const Call&);
    bool needs_stream = false; // a bad handle gets the result -1 and nothing else
};

constexpr bool kNeedsStream = true;

// Rows without kNeedsStream use no handle or answer a bad one in their own way, as Sio_Fread does
// with 0 bytes.
constexpr Operation kOperations[] = {
    {SIO_FCLOSE, Sio_Fclose, kNeedsStream},
    {SIO_FEOF, Sio_Feof, kNeedsStream},
    {SIO_FERROR, Sio_Ferror, kNeedsStream},
    {SIO_FFLUSH, Sio_Fflush, kNeedsStream},
    {SIO_FGETC, Sio_Fgetc, kNeedsStream},
    {SIO_FGETPOS, Sio_Ftell},
    {SIO_FGETS, Sio_Fgets},
    {SIO_FOPEN, Sio_Fopen},
    {SIO_FPUTC, Sio_Fputc, kNeedsStream},
    {SIO_FPUTS, Sio_Fputs, kNeedsStream},
    {SIO_FREAD, Sio_Fread},
    {SIO_FREOPEN, Sio_Freopen, kNeedsStream},
    {SIO_FSEEK, Sio_Fseek, kNeedsStream},
    {SIO_FSETPOS, Sio_Fsetpos, kNeedsStream},
    {SIO_FTELL, Sio_Ftell},
    {SIO_FWRITE, Sio_Fwrite},
    {SIO_GETC, Sio_Fgetc, kNeedsStream},
    {SIO_GETS, Sio_Gets},
    {SIO_PUTC, Sio_Fputc, kNeedsStream},
    {SIO_PUTS, Sio_Puts},
    {SIO_SETVBUF, Sio_Setvbuf, kNeedsStream},
    {SIO_UNGETC, Sio_Ungetc, kNeedsStream},
    {SIO_REMOVE, Sio_Remove},
    {SIO_RENAME, Sio_Rename},
    {SIO_FILENO, Sio_Fileno, kNeedsStream},
    {SIO_FSTAT, Sio_Fstat},
    {SIO_STAT, Sio_Stat},
};

void Sio_Init(FileService& service)
{
    // The assignment leaves the other 29 entries empty. The break handler is passed on here, once,
    // so it has to be set before the first request.
    service.table = {Stream(StandardStream::Input, service.on_break), Stream(StandardStream::Output),
                     Stream(StandardStream::Error)};
    service.initialised = true;
}

Stream* stream_of(SioFileTable& table, int handle)
{
    // Zero and negative handles have to be refused before the cast, which would make them huge
    // indexes. Handle 32 is the last, for entry 31.
    if (handle < 1 || handle > std::ssize(table))
        return nullptr;
    std::optional<Stream>& entry = table[static_cast<std::size_t>(handle - 1)];
    return entry ? &*entry : nullptr;
}

} // namespace

void Stdio(FileService& service, const HostRequest& request, HostReply& reply)
{
    if (!service.initialised)
        Sio_Init(service);
    // For requests that have a text or a descriptor at this offset, the handle is meaningless, and
    // their functions leave the stream alone.
    const Call call{service.table, request, reply, stream_of(service.table, request.short_at(kHandle))};

    // The one operation without a result.
    if (request.sub_code() == SIO_CLEARERR)
        return Sio_Clearerr(call);

    const Operation* operation = std::ranges::find(kOperations, request.sub_code(), &Operation::code);
    if (operation != std::end(kOperations))
        reply.set_result(operation->needs_stream && !call.stream ? kFailed : operation->perform(call));
}

} // namespace kaldran::nethost
