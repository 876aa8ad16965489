/*
 * Carries out one C I/O request on the host and turns the same buffer into its reply. cio_serve
 * finds the command in kServices, and the chosen function takes its arguments from a Call, leaves
 * any reply bytes there and returns a number, with -1 for failure. That number then goes to the
 * start of the parameter block, and the reply bytes replace the data. The open files belong to the
 * caller and last from one request to the next, while the standard streams go to a dialog and the
 * COMMAND window.
 */
#include "debugger/target/control/cio_host.h"

#include "debugger/shell_calls/shell_calls.h"
#include "platform/files.h"
#include "platform/program.h"

#include <algorithm>
#include <limits>

namespace kaldran::debugger {
namespace {

constexpr std::int32_t kFailed = -1;

constexpr std::uint16_t kStandardInput = 0;
constexpr std::uint16_t kStandardOutput = 1;
constexpr std::uint16_t kStandardError = 2;

// Offsets in the parameter block.
constexpr std::size_t kDescriptorField = 0;
constexpr std::size_t kArgumentField = 2; // open flags, byte count or seek offset
constexpr std::size_t kOriginField = 6;
// The same bytes as the descriptor, so the result may be stored only after the service has read
// its arguments.
constexpr std::size_t kResultField = 0;

constexpr std::uint16_t kOpenWriteOnly = 0x0001;
constexpr std::uint16_t kOpenReadWrite = 0x0002;
constexpr std::uint16_t kOpenAppend = 0x0008;
constexpr std::uint16_t kOpenCreate = 0x0200;
constexpr std::uint16_t kOpenTruncate = 0x0400;
constexpr std::uint16_t kOpenBinary = 0x8000;

// One request while it is being served.
struct Call {
    // Both views look into the caller's buffer and are valid only until cio_serve replaces its
    // data. Names from take_name point there too.
    ByteView parameters;
    ByteView data;
    CioFiles& files;
    Bytes reply;

    std::uint16_t descriptor() const { return load_le16(parameters, kDescriptorField); }
    std::uint16_t argument() const { return load_le16(parameters, kArgumentField); }

    // Null both for a descriptor of 20 or more and for a slot without an open file, so one test
    // covers the two cases.
    RawFile* file() const
    {
        if (descriptor() >= files.size())
            return nullptr;
        std::optional<RawFile>& entry = files[descriptor()];
        return entry ? &*entry : nullptr;
    }

    // Takes a name off the front of the data; nothing when it lacks its NUL.
    std::optional<std::string_view> take_name()
    {
        const std::size_t length = text_of(data).find('\0');
        if (length == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = text_of(data.first(length));
        // Steps over the name and its NUL, so the next call finds the name that follows, as
        // serve_rename needs.
        data = data.subspan(length + 1);
        return name;
    }
};

std::int32_t outcome(bool succeeded)
{
    return succeeded ? 0 : kFailed;
}

// Counts stay within kCioMaxData here, so they fit the 16-bit result field, where -1 is stored as
// 0xffff.
std::int32_t count_or_failure(std::optional<std::size_t> count)
{
    return count ? static_cast<std::int32_t>(*count) : kFailed;
}

// Neither access bit means read only. For example, 0x0601 gives write, create and truncate in text
// mode, and 0x8002 gives read and write in binary mode.
OpenFlags cio_open_flags(std::uint16_t flags)
{
    const auto has = [flags](std::uint16_t bit) { return (flags & bit) != 0; };
    return {
        .read = has(kOpenReadWrite) || !has(kOpenWriteOnly),
        .write = has(kOpenReadWrite) || has(kOpenWriteOnly),
        .append = has(kOpenAppend),
        .create = has(kOpenCreate),
        .truncate = has(kOpenTruncate),
        .text = !has(kOpenBinary),
    };
}

// A tab would split the line into a label and a value, so it is shown as a blank.
void cio_write_console(std::uint16_t descriptor, ByteView data)
{
    const ScreenElement color = descriptor == kStandardOutput ? CMD_ECHO : ERROR_MSG;
    std::string text(text_of(data));
    std::ranges::replace(text, '\t', ' ');
    for (std::string_view rest = text; !rest.empty();) {
        // Without a newline, find returns npos and min makes that the whole remaining length,
        // which ends the loop below. An empty line has length 0 and prints only its line start.
        const std::size_t length = std::min(rest.find('\n'), rest.size());
        if (length > 0)
            cmd_print(color, rest.substr(0, length));
        if (length == rest.size())
            break;
        cmd_print(color, "\r");
        rest.remove_prefix(length + 1);
    }
}

// Cancel gives no bytes, which serve_read answers with a count of 0, not with a failure. An empty
// line still supplies its newline.
Bytes cio_read_stdin(std::size_t count)
{
    const std::optional<std::string> typed = dlg_ask_text("STDIN input buffer", "Input");
    if (!typed)
        return {};
    Bytes line(typed->begin(), typed->end());
    line.push_back('\n');
    // What exceeds the count is dropped, not kept for the next read: hello with a count of 3 gives
    // hel, without the newline.
    line.resize(std::min(line.size(), count));
    return line;
}

std::int32_t serve_open(Call& call)
{
    const std::optional<std::string_view> name = call.take_name();
    if (!name || call.descriptor() >= call.files.size())
        return kFailed;
    std::optional<RawFile> file = RawFile::open(*name, cio_open_flags(call.argument()));
    if (!file)
        return kFailed;
    // The file goes into the slot that the program chose, replacing one already there, and later
    // requests find it by that slot. The value returned is the descriptor of the RawFile itself.
    return call.files[call.descriptor()].emplace(std::move(*file)).descriptor();
}

std::int32_t serve_close(Call& call)
{
    RawFile* file = call.file();
    if (!file)
        return outcome(call.descriptor() <= kStandardError); // the standard streams are never closed
    const bool closed = file->close();
    // The slot is emptied even when closing failed, so the descriptor can be used again.
    call.files[call.descriptor()].reset();
    return outcome(closed);
}

std::int32_t serve_read(Call& call)
{
    const std::size_t count = call.argument();
    if (count > kCioMaxData)
        return kFailed;
    if (call.descriptor() == kStandardInput) {
        call.reply = cio_read_stdin(count);
        return count_or_failure(call.reply.size());
    }
    RawFile* file = call.file();
    // Sized to the full count for the read to fill, then cut to what arrived. If a request for 100
    // bytes gets 40, the reply is 40 bytes and the result 40; a failed read leaves no bytes.
    call.reply.resize(count);
    const std::optional<std::size_t> read = file ? file->read(call.reply) : std::nullopt;
    call.reply.resize(read.value_or(0));
    return count_or_failure(read);
}

std::int32_t serve_write(Call& call)
{
    const std::size_t count = call.argument();
    // The program states the count apart from the data, and taking the first count bytes below
    // requires that there are so many.
    if (count > call.data.size())
        return kFailed;
    if (call.descriptor() == kStandardOutput || call.descriptor() == kStandardError) {
        cio_write_console(call.descriptor(), call.data.first(count));
        return count_or_failure(count);
    }
    RawFile* file = call.file();
    return file ? count_or_failure(file->write(call.data.first(count))) : kFailed;
}

std::int32_t serve_lseek(Call& call)
{
    RawFile* file = call.file();
    const std::optional<SeekOrigin> origin = seek_origin(load_le16(call.parameters, kOriginField));
    if (!file || !origin)
        return kFailed;
    // Signed, so that a seek can go backwards: 0xfffffff0 means -16.
    const auto offset = static_cast<std::int32_t>(load_le32(call.parameters, kArgumentField));
    // A failed seek becomes -1 and passes the range test below. A position above 2147483647 does
    // not fit the 32-bit result and is reported as -1.
    const std::int64_t position = file->seek(offset, *origin).value_or(kFailed);
    return position <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(position) : kFailed;
}

std::int32_t serve_unlink(Call& call)
{
    const std::optional<std::string_view> name = call.take_name();
    return outcome(name && remove_file(*name));
}

std::int32_t serve_getenv(Call& call)
{
    // A lone NUL, the empty string, is the reply unless a value is found. The result tells the
    // cases apart: 1 for a value, 0 for a variable that is not set, -1 for a failure.
    call.reply = {0};
    const std::optional<std::string_view> name = call.take_name();
    if (!name)
        return kFailed;
    const std::optional<std::string> value = environment_value(*name);
    if (!value)
        return 0;
    // Leaves room for the NUL: 1056 characters and the NUL make exactly 1057 bytes.
    if (value->size() >= kCioMaxData)
        return kFailed;
    call.reply.insert(call.reply.begin(), value->begin(), value->end());
    return 1;
}

std::int32_t serve_rename(Call& call)
{
    const std::optional<std::string_view> from = call.take_name();
    // Must follow the first call, which moved the data on to this name. If either name lacks its
    // NUL, nothing is renamed.
    const std::optional<std::string_view> to = call.take_name();
    return outcome(from && to && rename_file(*from, *to));
}

std::int32_t serve_gettime(Call&)
{
    // The cast only carries the 32 bits through: cio_serve turns them back to unsigned, so times
    // above 2147483647 arrive unchanged.
    return static_cast<std::int32_t>(cio_time(local_time(std::time(nullptr))));
}

// There is no clock to read.
std::int32_t serve_getclk(Call&)
{
    return kFailed;
}

// A Short result takes two bytes of the parameter block, a Long one four, as file positions and
// times need.
enum class ResultSize { Short, Long };

struct Service {
    CioCommand command;
    std::int32_t (*serve)(Call& call);
    ResultSize result = ResultSize::Short;
};

// Searched by command, so the order is free. A command without an entry gets no reply.
constexpr Service kServices[] = {
    {CIO_OPEN, serve_open},
    {CIO_CLOSE, serve_close},
    {CIO_READ, serve_read},
    {CIO_WRITE, serve_write},
    {CIO_LSEEK, serve_lseek, ResultSize::Long},
    {CIO_UNLINK, serve_unlink},
    {CIO_GETENV, serve_getenv},
    {CIO_RENAME, serve_rename},
    {CIO_GETTIME, serve_gettime, ResultSize::Long},
    {CIO_GETCLK, serve_getclk, ResultSize::Long},
};

} // namespace

bool cio_serve(CioBuffer& buffer, CioFiles& files)
{
    const Service* service = std::ranges::find(kServices, buffer.command, &Service::command);
    if (service == std::end(kServices))
        return false;

    Call call{buffer.parameters, buffer.data, files};
    // An oversized request never reaches its service, but it is still answered, with -1 and no
    // data.
    const std::int32_t result = buffer.data.size() <= kCioMaxData ? service->serve(call) : kFailed;
    if (service->result == ResultSize::Long)
        store_le32(buffer.parameters, kResultField, static_cast<std::uint32_t>(result));
    else
        store_le16(buffer.parameters, kResultField, static_cast<std::uint16_t>(result));
    buffer.data = std::move(call.reply);
    return true;
}

std::uint32_t cio_time(const LocalTime& time)
{
    using namespace std::chrono;
    constexpr int kFirstYear = 1900;
    constexpr int kDaysPerYear = 365;
    constexpr int kYearsPerLeap = 4;

    const year this_year(time.year);
    // Taken from the real calendar, so 29 February counts once it has passed; 1 January gives 0.
    const days day_of_year = sys_days(this_year / time.month / time.day) - sys_days(this_year / January / 1);
    const int year_count = time.year - kFirstYear;
    // For 1 January 2001 at midnight, year_count is 101: 101 * 365 + 101 / 4 = 36890 days, or
    // 3187296000 seconds, which fits 32 bits only when unsigned.
    const seconds total = days(year_count * kDaysPerYear + year_count / kYearsPerLeap) + day_of_year +
                          hours(time.hour) + minutes(time.minute) + seconds(time.second);
    return static_cast<std::uint32_t>(total.count());
}

} // namespace kaldran::debugger
