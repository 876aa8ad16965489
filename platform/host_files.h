// What the different kinds of file share of the host's file calls. For the platform layer's own use.
#pragma once

#include "platform/file_names.h"
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace kaldran {

// Less what the user's umask takes away.
constexpr mode_t kNewFileMode = 0666;

// Ctrl-Z, at which a file that is read as text ends, as DOS editors end one.
constexpr std::uint8_t kTextEnd = 0x1A;

using HostStatus = struct stat;

inline std::optional<HostStatus> status_of_path(const std::string& path)
{
    HostStatus status{};
    return stat(path.c_str(), &status) == 0 ? std::optional(status) : std::nullopt;
}

// Takes a DOS name.
inline std::optional<HostStatus> status_of_name(std::string_view name)
{
    const std::optional<std::string> path = host_path(name);
    return path ? status_of_path(*path) : std::nullopt;
}

inline std::optional<HostStatus> status_of_descriptor(int descriptor)
{
    HostStatus status{};
    return fstat(descriptor, &status) == 0 ? std::optional(status) : std::nullopt;
}

// The host opens a folder for reading, and DOS does not. Sets errno when it is one.
inline bool is_open_folder(int descriptor)
{
    const std::optional<HostStatus> status = status_of_descriptor(descriptor);
    if (!status || !S_ISDIR(status->st_mode))
        return false;
    errno = EISDIR;
    return true;
}

constexpr int host_origin(SeekOrigin origin)
{
    constexpr int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return kOrigins[static_cast<int>(origin)];
}

} // namespace kaldran
