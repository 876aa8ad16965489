/*
 * Lists, measures and changes folders that are given by DOS names. Each name is first turned into
 * a host path, and the host is then asked about that. Failures show as an empty list, false, zero
 * or an empty name, not as exceptions from the file system calls.
 */
#include "platform/folders.h"

#include "platform/file_names.h"
#include "platform/host_files.h"

#include <algorithm>
#include <filesystem>

#include <unistd.h>

namespace kaldran {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> host_folder(std::string_view name)
{
    // A pattern such as "*.TXT" has no folder part, and host_path refuses an empty name, so "."
    // stands in for it.
    return host_path(name.empty() ? "." : name);
}

FolderEntry describe(const fs::path& path)
{
    // Zeroed first, so an entry that vanishes before both calls is listed as an empty file instead
    // of with random values.
    HostStatus status{};
    if (stat(path.c_str(), &status) != 0)
        lstat(path.c_str(), &status); // a link that leads nowhere
    return {path.filename(), S_ISDIR(status.st_mode), static_cast<std::uint64_t>(status.st_size),
            local_time(status.st_mtime)};
}

} // namespace

std::vector<FolderEntry> list_folder(std::string_view pattern)
{
    std::vector<FolderEntry> entries;
    const std::optional<std::string> folder = host_folder(folder_part(pattern));
    if (!folder)
        return entries;

    std::error_code error;
    // A folder that does not open gives an empty list; an error midway keeps the entries found so
    // far.
    for (fs::directory_iterator entry(*folder, error), end; !error && entry != end; entry.increment(error)) {
        if (matches_wildcards(entry->path().filename().native(), file_part(pattern)))
            entries.push_back(describe(entry->path()));
    }
    // The host returns entries in no set order. This compares bytes, so "B" comes before "a".
    std::ranges::sort(entries, {}, &FolderEntry::name);
    return entries;
}

bool folder_exists(std::string_view name)
{
    const std::optional<HostStatus> status = status_of_name(name);
    return status && S_ISDIR(status->st_mode);
}

std::uint64_t free_disk_space(std::string_view folder)
{
    std::error_code error;
    const fs::space_info space = fs::space(host_folder(folder).value_or(""), error);
    // The available space leaves out blocks that the host reserves for the superuser.
    return error ? 0 : space.available;
}

std::string current_folder()
{
    std::error_code ignored;
    return fs::current_path(ignored);
}

bool change_folder(std::string_view name)
{
    const std::optional<std::string> path = host_path(name);
    // This moves the whole process, so relative names resolve from the new folder afterwards.
    return path && chdir(path->c_str()) == 0;
}

} // namespace kaldran
