#include "platform/files.h"

#include "platform/file_names.h"
#include "platform/format.h"
#include "platform/host_files.h"
#include "platform/host_signals.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace kaldran {
namespace {

constexpr mode_t kPermissionBits = 07777;
constexpr int kMostLinksFollowed = 40;

std::optional<File> open_host_file(const std::string& path, std::string_view mode)
{
    std::FILE* stream = std::fopen(path.c_str(), (std::string(mode) + 'e').c_str());
    if (!stream)
        return std::nullopt;
    File file(stream);
    return is_open_folder(fileno(stream)) ? std::nullopt : std::optional(std::move(file));
}

// The file at the end of a chain of symbolic links, whether it exists or not.
std::string link_target(std::filesystem::path path)
{
    for (int followed = 0; followed < kMostLinksFollowed; ++followed) {
        std::error_code not_a_link;
        const std::filesystem::path target = std::filesystem::read_symlink(path, not_a_link);
        if (not_a_link)
            break;
        path = path.parent_path() / target;
    }
    return path;
}

std::string host_folder_of(const std::string& path)
{
    return path.substr(0, path.rfind('/') + 1);
}

// A draft is named after the program that writes it: ".kaldran-PID-N".
constexpr std::string_view kDraftPrefix = ".kaldran-";

// Calls `claim` with hidden names beside `target` until one is free. Returns that name, or "" after a failure.
template <typename Claim>
std::string claim_draft_name(const std::string& target, Claim claim)
{
    for (unsigned attempt = 0;; ++attempt) {
        std::string name = pc_format("%s%s%ld-%lu", host_folder_of(target), kDraftPrefix, getpid(), attempt);
        if (claim(name.c_str()))
            return name;
        if (errno != EEXIST)
            return "";
    }
}

std::optional<pid_t> writer_of_draft(std::string_view name)
{
    if (!name.starts_with(kDraftPrefix))
        return std::nullopt;
    name.remove_prefix(kDraftPrefix.size());
    pid_t writer = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), writer);
    return error == std::errc() && writer > 0 && end != name.data() + name.size() && *end == '-' ? std::optional(writer)
                                                                                                 : std::nullopt;
}

bool is_running(pid_t program)
{
    return kill(program, 0) == 0 || errno != ESRCH;
}

// A program that is killed between naming its draft and renaming it leaves the draft behind.
void remove_abandoned_drafts(const std::string& folder)
{
    const int reason = errno;
    std::error_code unreadable;
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, unreadable)) {
        const std::optional<pid_t> writer = writer_of_draft(entry.path().filename().native());
        if (writer && *writer != getpid() && !is_running(*writer))
            unlink(entry.path().c_str());
    }
    errno = reason;
}

std::string descriptor_path(int descriptor)
{
    return pc_format("/proc/self/fd/%ld", descriptor);
}

// DOS has one read-only mark, which binds everybody; here it is a file that nobody may write, and it binds the
// superuser too.
bool is_write_protected(const HostStatus& status)
{
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// A file without a name leaves nothing behind when the program is killed, but not every file system has them.
int open_nameless_file(const std::string& target)
{
    const int descriptor = open((host_folder_of(target) + ".").c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, kNewFileMode);
    if (descriptor < 0 || access(descriptor_path(descriptor).c_str(), F_OK) == 0)
        return descriptor;
    close(descriptor);
    return -1;
}

void copy_owner_and_permissions(int descriptor, const HostStatus& old)
{
    // Only root may give a file away; anyone else keeps at least the group, if it is one of theirs.
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0)
        std::ignore = fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
    fchmod(descriptor, old.st_mode & kPermissionBits);
}

} // namespace

std::optional<File> File::open(std::string_view name, std::string_view mode)
{
    const std::optional<std::string> path = host_path(name);
    return path ? open_host_file(*path, mode) : std::nullopt;
}

std::uint64_t File::size()
{
    std::fflush(stream());
    const std::optional<HostStatus> status = status_of_descriptor(fileno(stream()));
    return status ? static_cast<std::uint64_t>(status->st_size) : 0;
}

FileOffset File::position()
{
    return {static_cast<std::uint64_t>(std::max<off_t>(ftello(stream()), 0))};
}

bool File::seek(FileOffset offset)
{
    return fseeko(stream(), static_cast<off_t>(offset.value), SEEK_SET) == 0;
}

std::size_t File::read_some(std::span<std::uint8_t> bytes)
{
    return bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), stream());
}

bool File::write(ByteView bytes)
{
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stream()) == bytes.size();
}

std::uint64_t File::copy_from(File& from, std::uint64_t count)
{
    constexpr std::uint64_t kLargestStep = 1 << 30;
    const off_t from_start = ftello(from.stream());
    const off_t to_start = flush() ? ftello(stream()) : -1;
    if (from_start < 0 || to_start < 0)
        return 0;

    off_t from_offset = from_start;
    off_t to_offset = to_start;
    std::uint64_t copied = 0;
    while (copied < count) {
        const ssize_t step = copy_file_range(fileno(from.stream()), &from_offset, fileno(stream()), &to_offset,
                                             std::min(count - copied, kLargestStep), 0);
        if (step <= 0)
            break;
        copied += static_cast<std::uint64_t>(step);
    }
    // The streams still stand where they were; should they not follow, the caller copies everything itself.
    if (from.seek({static_cast<std::uint64_t>(from_offset)}) && seek({static_cast<std::uint64_t>(to_offset)}))
        return copied;
    std::ignore = from.seek({static_cast<std::uint64_t>(from_start)}) && seek({static_cast<std::uint64_t>(to_start)});
    return 0;
}

bool File::flush()
{
    return std::fflush(stream()) == 0;
}

bool File::close()
{
    const bool intact = std::ferror(stream()) == 0;
    return std::fclose(stream_.release()) == 0 && intact;
}

FileRewrite::FileRewrite(File file, std::string target, std::string draft)
    : file_(std::move(file)), target_(std::move(target)), draft_(std::move(draft))
{
}

FileRewrite::FileRewrite(FileRewrite&& other) noexcept
    : file_(std::move(other.file_)), target_(std::move(other.target_)), draft_(std::exchange(other.draft_, {}))
{
}

FileRewrite::~FileRewrite()
{
    const int reason = errno;
    if (!draft_.empty())
        unlink(draft_.c_str());
    errno = reason;
}

std::optional<FileRewrite> FileRewrite::begin(std::string_view name)
{
    const std::optional<std::string> path = host_path(name);
    if (!path)
        return std::nullopt;

    const std::optional<HostStatus> old = status_of_path(*path);
    if (old && !S_ISREG(old->st_mode)) {
        std::optional<File> device = open_host_file(*path, "wb");
        return device ? std::optional(FileRewrite(std::move(*device), "", "")) : std::nullopt;
    }
    if (old && is_write_protected(*old)) {
        errno = EACCES;
        return std::nullopt;
    }
    if (old ? access(path->c_str(), W_OK) != 0 : errno != ENOENT)
        return std::nullopt;

    std::string target = link_target(*path);
    remove_abandoned_drafts(host_folder_of(target));
    std::string draft;
    int descriptor = open_nameless_file(target);
    if (descriptor < 0) {
        draft = claim_draft_name(target, [&](const char* candidate) {
            descriptor = open(candidate, O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, kNewFileMode);
            return descriptor >= 0;
        });
    }
    if (descriptor < 0)
        return std::nullopt;
    if (old)
        copy_owner_and_permissions(descriptor, *old);

    std::FILE* stream = fdopen(descriptor, "w+b");
    FileRewrite rewrite(File(stream), std::move(target), std::move(draft));
    if (!stream) {
        close(descriptor);
        return std::nullopt;
    }
    return rewrite;
}

bool FileRewrite::commit()
{
    if (target_.empty())
        return file_.close();
    if (!file_.flush())
        return false;

    // Some file systems write a file out when it is renamed over another, and a kill can cut that short. Started
    // here, while the file has no name, the writing leaves the rename little to do.
    if (draft_.empty())
        sync_file_range(fileno(file_.stream()), 0, 0, SYNC_FILE_RANGE_WRITE);

    // Only a kill can come between naming the draft and renaming it, and nothing else is done in between.
    const HeldSignals held;
    const int nameless = draft_.empty() ? fcntl(fileno(file_.stream()), F_DUPFD_CLOEXEC, 0) : -1;
    const bool closed = file_.close();
    if (nameless >= 0) {
        const std::string path = descriptor_path(nameless);
        if (closed) {
            draft_ = claim_draft_name(target_, [&](const char* candidate) {
                return linkat(AT_FDCWD, path.c_str(), AT_FDCWD, candidate, AT_SYMLINK_FOLLOW) == 0;
            });
        }
        close(nameless);
    }
    if (!closed || draft_.empty() || std::rename(draft_.c_str(), target_.c_str()) != 0)
        return false;
    draft_.clear();
    return true;
}

std::optional<Bytes> read_file(std::string_view name)
{
    if (const std::optional<HostStatus> status = status_of_name(name); status && !S_ISREG(status->st_mode)) {
        errno = S_ISDIR(status->st_mode) ? EISDIR : ESPIPE;
        return std::nullopt;
    }
    std::optional<File> file = File::open(name);
    if (!file)
        return std::nullopt;
    Bytes contents(file->size());
    return file->read(contents) ? std::optional(std::move(contents)) : std::nullopt;
}

bool replace_file(std::string_view name, ByteView contents)
{
    std::optional<FileRewrite> rewrite = FileRewrite::begin(name);
    return rewrite && rewrite->file().write(contents) && rewrite->commit();
}

bool file_exists(std::string_view name)
{
    const std::optional<HostStatus> status = status_of_name(name);
    return status && !S_ISDIR(status->st_mode);
}

bool same_file(std::string_view first, std::string_view second)
{
    std::error_code missing;
    return std::filesystem::equivalent(host_path(first).value_or(""), host_path(second).value_or(""), missing);
}

bool remove_file(std::string_view name)
{
    const std::optional<std::string> path = host_path(name);
    return path && unlink(path->c_str()) == 0;
}

bool rename_file(std::string_view from, std::string_view to)
{
    const std::optional<std::string> old_path = host_path(from);
    const std::optional<std::string> new_path = host_path(to);
    if (!old_path || !new_path || !status_of_path(*old_path))
        return false;
    if (*new_path != *old_path && status_of_path(*new_path)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(old_path->c_str(), new_path->c_str()) == 0;
}

} // namespace kaldran
