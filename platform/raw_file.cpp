#include "platform/raw_file.h"

#include "platform/file_names.h"

#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kaldran {

namespace {

constexpr int kClosed = -1;
constexpr mode_t kReadWriteForAll = 0666;

int host_flags(const OpenFlags& flags)
{
    const int access = flags.write ? (flags.read ? O_RDWR : O_WRONLY) : O_RDONLY;
    return access | O_CLOEXEC | O_NOCTTY | (flags.append ? O_APPEND : 0) | (flags.create ? O_CREAT : 0) |
           (flags.truncate && flags.write ? O_TRUNC : 0);
}

std::optional<std::size_t> byte_count(ssize_t result)
{
    if (result < 0)
        return std::nullopt;
    return static_cast<std::size_t>(result);
}

} // namespace

std::optional<RawFile> RawFile::open(std::string_view name, const OpenFlags& flags)
{
    const std::optional<std::string> path = host_path(name);
    if (!path)
        return std::nullopt;
    RawFile file(::open(path->c_str(), host_flags(flags), kReadWriteForAll), flags.text);
    struct stat status {};
    if (::fstat(file.descriptor_, &status) != 0 || S_ISDIR(status.st_mode))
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
    return drop_carriage_returns(bytes.first(*count));
}

std::size_t RawFile::drop_carriage_returns(std::span<std::uint8_t> bytes)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] != '\r' || i + 1 == bytes.size() || bytes[i + 1] != '\n')
            bytes[kept++] = bytes[i];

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
    constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    const off_t position = ::lseek(descriptor_, offset, kWhence[static_cast<int>(origin)]);
    if (position < 0)
        return std::nullopt;
    return position;
}

bool RawFile::close()
{
    return ::close(std::exchange(descriptor_, kClosed)) == 0;
}

std::optional<FileStamp> file_stamp(std::string_view name)
{
    const std::optional<std::string> path = host_path(name);
    struct stat status {};
    if (!path || ::stat(path->c_str(), &status) != 0)
        return std::nullopt;
    return FileStamp{status.st_mtim.tv_sec, status.st_mtim.tv_nsec, status.st_size};
}

} // namespace kaldran
