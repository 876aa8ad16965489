#include "platform/stream.h"

#include "platform/host_files.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/terminal.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include <unistd.h>

namespace kaldran {
namespace {

// The host's fopen knows further letters, which a caller must not reach.
bool is_open_mode(std::string_view mode)
{
    constexpr std::string_view kEndings[] = {"", "b", "t", "+", "+b", "b+", "+t", "t+"};
    if (mode.starts_with('w') && mode.ends_with('x'))
        mode.remove_suffix(1);
    return mode.find_first_of("rwa") == 0 && std::ranges::count(kEndings, mode.substr(1)) > 0;
}

bool fail(int reason)
{
    errno = reason;
    return false;
}

} // namespace

std::optional<Stream> Stream::open(std::string_view name, std::string_view mode)
{
    if (!is_open_mode(mode)) {
        errno = EINVAL;
        return std::nullopt;
    }
    std::string host_mode(mode);
    std::erase(host_mode, 't');
    std::optional<File> file = File::open(name, host_mode);
    if (!file)
        return std::nullopt;
    return Stream(std::move(*file), mode.find('b') == std::string_view::npos);
}

Stream::Stream(StandardStream which, std::function<void()> on_break) : standard_(which), keyboard_{std::move(on_break)}
{
}

std::FILE* Stream::host_stream() const
{
    if (file_)
        return file_->stream();
    if (standard_ == StandardStream::Input)
        return stdin;
    return standard_ == StandardStream::Output ? stdout : stderr;
}

void Stream::turn_to(Motion motion)
{
    if (motion_ != Motion::None && motion_ != motion)
        std::ignore = fseeko(host_stream(), 0, SEEK_CUR);
    motion_ = motion;
}

// The descriptor is never left closed, or the next file to be opened would receive the program's output.
bool Stream::redirect_standard_output(const File& file)
{
    const bool redirected = dup2(fileno(file.stream()), descriptor()) >= 0;
    clear_indicators();
    terminal_find_streams();
    return redirected;
}

bool Stream::reopen(std::string_view name, std::string_view mode)
{
    // As in C, a failure to close the old file does not count.
    std::ignore = close();
    std::optional<Stream> fresh = open(name, mode);
    if (!fresh || !fresh->file_)
        return false;
    if (is_standard_output())
        return redirect_standard_output(*fresh->file_);
    file_ = std::move(fresh->file_);
    text_ = fresh->text_;
    motion_ = Motion::None;
    return true;
}

bool Stream::close()
{
    clear_indicators();
    if (file_)
        return file_->close();
    if (!is_standard_output())
        return true;
    const bool flushed = flush();
    const std::optional<File> nowhere = File::open("/dev/null", "w");
    return nowhere && redirect_standard_output(*nowhere) && flushed;
}

std::optional<std::uint8_t> Stream::get_typed()
{
    if (!keyboard_.pushed_back.empty()) {
        const char byte = keyboard_.pushed_back.back();
        keyboard_.pushed_back.pop_back();
        return byte;
    }
    const auto broken_off = [&] { return keyboard_.on_break && interrupt_count() != 0; };
    std::optional<std::uint8_t> byte;
    do {
        if (broken_off())
            keyboard_.on_break();
        byte = read_input_byte();
    } while (!byte && broken_off());
    keyboard_.ended = !byte;
    return byte;
}

std::optional<std::uint8_t> Stream::get_untranslated()
{
    if (is_keyboard())
        return get_typed();
    turn_to(Motion::Reading);
    const int byte = std::getc(host_stream());
    return byte == EOF ? std::nullopt : std::optional(static_cast<std::uint8_t>(byte));
}

std::optional<std::uint8_t> Stream::get()
{
    if (at_text_end_)
        return std::nullopt;
    const std::optional<std::uint8_t> byte = get_untranslated();
    if (!text_ || !byte)
        return byte;
    if (*byte == kTextEnd) {
        // A file stays at its end; the keyboard goes on with the keys typed after it.
        if (!is_keyboard())
            std::ignore = unget(*byte);
        at_text_end_ = true;
        return std::nullopt;
    }
    if (*byte != '\r')
        return byte;
    const std::optional<std::uint8_t> next = get_untranslated();
    if (next == '\n')
        return next;
    if (next)
        std::ignore = unget(*next);
    return byte;
}

bool Stream::unget(std::uint8_t byte)
{
    if (is_standard_output())
        return fail(EBADF);
    at_text_end_ = false;
    if (!is_keyboard()) {
        turn_to(Motion::Reading);
        return std::ungetc(byte, host_stream()) != EOF;
    }
    keyboard_.pushed_back += static_cast<char>(byte);
    keyboard_.ended = false;
    return true;
}

std::optional<std::string> Stream::read_line(std::size_t limit)
{
    std::string line;
    while (line.size() < limit && !line.ends_with('\n')) {
        const std::optional<std::uint8_t> byte = get();
        if (!byte)
            return line.empty() ? std::nullopt : std::optional(line);
        line += static_cast<char>(*byte);
    }
    return line;
}

std::size_t Stream::read(std::span<std::uint8_t> bytes)
{
    if (file_ && !text_) {
        turn_to(Motion::Reading);
        return file_->read_some(bytes);
    }
    std::size_t count = 0;
    for (std::optional<std::uint8_t> byte; count < bytes.size() && (byte = get());)
        bytes[count++] = *byte;
    return count;
}

std::size_t Stream::write(ByteView bytes)
{
    if (standard_ == StandardStream::Output && output_is_terminal()) {
        put_text(text_of(bytes));
        return bytes.size();
    }
    if (standard_ == StandardStream::Error)
        flush_output();
    turn_to(Motion::Writing);
    return bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), host_stream());
}

bool Stream::flush()
{
    motion_ = Motion::None;
    return std::fflush(host_stream()) == 0;
}

bool Stream::set_buffering(Buffering buffering, std::size_t size)
{
    constexpr int kHostModes[] = {_IOFBF, _IOLBF, _IONBF};
    return std::setvbuf(host_stream(), nullptr, kHostModes[static_cast<int>(buffering)], size) == 0;
}

bool Stream::seek(std::int32_t offset, SeekOrigin origin)
{
    if (is_keyboard())
        return fail(ESPIPE);
    motion_ = Motion::None;
    at_text_end_ = false;
    return fseeko(host_stream(), offset, host_origin(origin)) == 0;
}

std::optional<std::int32_t> Stream::position()
{
    if (is_keyboard()) {
        errno = ESPIPE;
        return std::nullopt;
    }
    const off_t offset = ftello(host_stream());
    if (offset > std::numeric_limits<std::int32_t>::max()) {
        errno = EOVERFLOW;
        return std::nullopt;
    }
    return offset < 0 ? std::nullopt : std::optional(static_cast<std::int32_t>(offset));
}

bool Stream::at_end() const
{
    return at_text_end_ || (is_keyboard() ? keyboard_.ended : std::feof(host_stream()) != 0);
}

bool Stream::has_error() const
{
    return std::ferror(host_stream()) != 0;
}

void Stream::clear_indicators()
{
    at_text_end_ = false;
    keyboard_.ended = false;
    std::clearerr(host_stream());
}

int Stream::descriptor() const
{
    return standard_ ? static_cast<int>(*standard_) : fileno(host_stream());
}

std::optional<DosFileStatus> Stream::status() const
{
    return descriptor_status(fileno(host_stream()));
}

} // namespace kaldran
