#include "platform/raw_file.h"

#include "platform/file_names.h"
#include "platform/host_files.h"

#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace kaldran {
namespace {

constexpr int kClosed = -1;

int host_flags(const OpenFlags& flags)
{
    const int access = flags.write ? (flags.read ? O_RDWR : O_WRONLY) : O_RDONLY;
    return access | O_CLOEXEC | O_NOCTTY | (flags.append ? O_APPEND : 0) | (flags.create ? O_CREAT : 0) |
           (flags.truncate && flags.write ? O_TRUNC : 0);
}

std::optional<std::size_t> byte_count(ssize_t result)
{
    return result < 0 ? std::nullopt : std::optional(static_cast<std::size_t>(result));
}

} // namespace

std::optional<RawFile> RawFile::open(std::string_view name, const OpenFlags& flags)
{
    const std::optional<std::string> path = host_path(name);
    if (!path)
        return std::nullopt;
    RawFile file(::open(path->c_str(), host_flags(flags), kNewFileMode), flags.text);
    if (file.descriptor_ == kClosed || is_open_folder(file.descriptor_))
        return std::nullopt;
    return file;
}

RawFile::RawFile(RawFile&& other) noexcept : descriptor_(std::exchange(other.descriptor_, kClosed)), text_(other.text_)
{
}

RawFile& RawFile::operator=(RawFile&& other) noexcept
{
    std::swap(descriptor_, other.descriptor_);
    std::swap(text_, other.text_);
    return *this;
}

RawFile::~RawFile()
{
    if (descriptor_ != kClosed)
        ::close(descriptor_);
}

std::optional<std::size_t> RawFile::read(std::span<std::uint8_t> bytes)
{
    const std::optional<std::size_t> count = byte_count(::read(descriptor_, bytes.data(), bytes.size()));
    if (!count || !text_)
        return count;
    return drop_carriage_returns(stop_at_text_end(bytes.first(*count)));
}

// The file stays at the Ctrl-Z, so that every read from there finds the end.
std::span<std::uint8_t> RawFile::stop_at_text_end(std::span<std::uint8_t> bytes)
{
    const std::size_t end = text_of(bytes).find(static_cast<char>(kTextEnd));
    if (end == std::string_view::npos)
        return bytes;
    std::ignore = seek(static_cast<std::int64_t>(end) - static_cast<std::int64_t>(bytes.size()), SeekOrigin::Current);
    return bytes.first(end);
}

std::size_t RawFile::drop_carriage_returns(std::span<std::uint8_t> bytes)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!text_of(bytes.subspan(i)).starts_with("\r\n"))
            bytes[kept++] = bytes[i];
    }

    // A pair that the end of the read has cut in two.
    if (kept > 0 && bytes[kept - 1] == '\r') {
        std::uint8_t next = 0;
        const std::optional<std::int64_t> position = seek(0, SeekOrigin::Current);
        if (position && ::pread(descriptor_, &next, 1, *position) == 1 && next == '\n' && seek(1, SeekOrigin::Current))
            bytes[kept - 1] = next;
    }
    return kept;
}

std::optional<std::size_t> RawFile::write(ByteView bytes)
{
    return byte_count(::write(descriptor_, bytes.data(), bytes.size()));
}

std::optional<std::int64_t> RawFile::seek(std::int64_t offset, SeekOrigin origin)
{
    const off_t position = ::lseek(descriptor_, offset, host_origin(origin));
    return position < 0 ? std::nullopt : std::optional<std::int64_t>(position);
}

bool RawFile::close()
{
    return ::close(std::exchange(descriptor_, kClosed)) == 0;
}

} // namespace kaldran
