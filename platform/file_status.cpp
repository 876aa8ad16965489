/*
 * Reports a file's state in the narrow fields of the DOS runtime, or as a full-width stamp for
 * comparison, and translates the host's errno into a DOS error number. The status functions fetch
 * a HostStatus by name or descriptor and hand it to narrowed(), or answer with nothing when there
 * is none. last_dos_error() reads errno as it stands, so call it straight after the failure,
 * before another call can change it.
 */
#include "platform/file_status.h"

#include "platform/host_files.h"

#include <algorithm>
#include <cerrno>
#include <limits>

namespace kaldran {
namespace {

struct ErrorName {
    int host;
    DosError dos;
};

// Searched by host number, so each of those may stand here once, while several can share one DOS
// number.
constexpr ErrorName kErrors[] = {
    {ENOENT, DosError::NoSuchFile},        {ENOTDIR, DosError::PathNotFound},    {ENAMETOOLONG, DosError::PathNotFound},
    {ELOOP, DosError::PathNotFound},       {EMFILE, DosError::TooManyOpenFiles}, {ENFILE, DosError::TooManyOpenFiles},
    {EBADF, DosError::BadFileNumber},      {ENOMEM, DosError::NotEnoughMemory},  {ENODEV, DosError::NoSuchDevice},
    {ENXIO, DosError::NoSuchDevice},       {EXDEV, DosError::NotSameDevice},     {EINVAL, DosError::InvalidArgument},
    {ESPIPE, DosError::InvalidArgument},   {EEXIST, DosError::FileExists},       {ENOTEMPTY, DosError::FileExists},
    {EOVERFLOW, DosError::ResultTooLarge},
};

DosFileStatus narrowed(const HostStatus& status)
{
    // The 16-bit fields keep only the low bits: mode 81A4h comes out as -32348, and inode 65537 as
    // 1, so equal inodes do not prove one file. The size is capped before its cast, as 4 GiB plus
    // one byte would otherwise come out as 1.
    return {
        .device = static_cast<std::int16_t>(status.st_dev),
        .inode = static_cast<std::int16_t>(status.st_ino),
        .mode = static_cast<std::int16_t>(status.st_mode),
        .links = static_cast<std::int16_t>(status.st_nlink),
        .user = static_cast<std::int16_t>(status.st_uid),
        .group = static_cast<std::int16_t>(status.st_gid),
        .special_device = static_cast<std::int16_t>(status.st_rdev),
        .size = static_cast<std::uint32_t>(
            std::min<std::int64_t>(status.st_size, std::numeric_limits<std::uint32_t>::max())),
        .accessed = static_cast<std::uint32_t>(status.st_atime),
        .modified = static_cast<std::uint32_t>(status.st_mtime),
        .changed = static_cast<std::uint32_t>(status.st_ctime),
    };
}

} // namespace

DosError last_dos_error()
{
    const ErrorName* found = std::ranges::find(kErrors, errno, &ErrorName::host);
    // An errno of 0 also ends up here as PermissionDenied, so the answer means something only
    // after a failure.
    return found == std::end(kErrors) ? DosError::PermissionDenied : found->dos;
}

std::optional<DosFileStatus> file_status(std::string_view name)
{
    const std::optional<HostStatus> status = status_of_name(name);
    return status ? std::optional(narrowed(*status)) : std::nullopt;
}

std::optional<DosFileStatus> descriptor_status(int descriptor)
{
    const std::optional<HostStatus> status = status_of_descriptor(descriptor);
    return status ? std::optional(narrowed(*status)) : std::nullopt;
}

std::optional<FileStamp> file_stamp(std::string_view name)
{
    const std::optional<HostStatus> status = status_of_name(name);
    if (!status)
        return std::nullopt;
    // Nanoseconds and the 64-bit size are kept, so two writes within one second can still be told
    // apart.
    return FileStamp{status->st_mtim.tv_sec, status->st_mtim.tv_nsec, status->st_size};
}

} // namespace kaldran
