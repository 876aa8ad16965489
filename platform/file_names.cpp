/*
 * Maps DOS names to host paths and handles names as plain text: splitting, joining, adding an
 * extension and matching wildcards. resolve() drops drive C: and then builds the path from left to
 * right, so each component is looked up in the folder that the earlier ones led to. Lookup reads
 * the host's folders, so an answer holds only as long as they stay unchanged.
 */
#include "platform/file_names.h"

#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace kaldran {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kDriveLength = 2;

bool has_drive(std::string_view path)
{
    return path.size() >= kDriveLength && is_letter(path[0]) && path[1] == ':';
}

bool is_present(const std::string& path)
{
    // The link itself is looked at, not its target, so a link that leads nowhere still counts as
    // present. An error counts as absent.
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// `folder` is empty or ends with a separator.
std::optional<std::string> resolve_component(const std::string& folder, std::string_view typed)
{
    if (is_present(folder + std::string(typed)))
        return std::string(typed);

    std::optional<std::string> match;
    std::error_code error;
    for (fs::directory_iterator entry(folder + ".", error), end; !error && entry != end; entry.increment(error)) {
        std::string name = entry->path().filename();
        if (!equal_ignoring_case(name, typed))
            continue;
        // With "Readme" and "README" in the folder, "readme" could mean either, so it gets no
        // answer.
        if (match)
            return std::nullopt;
        match = std::move(name);
    }
    return match.value_or(std::string(typed));
}

std::optional<std::string> resolve(std::string_view name)
{
    if (has_drive(name)) {
        if (to_upper(name[0]) != 'C')
            return std::nullopt;
        // "C:\X" becomes "\X", "C:X" becomes "X" in the current folder, and a bare "C:" becomes
        // the current folder itself.
        name = name.size() > kDriveLength ? name.substr(kDriveLength) : ".";
    }
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return std::nullopt;

    std::string path = is_path_separator(name.front()) ? "/" : "";
    for (const std::string_view typed : split(name, "\\/")) {
        // Adds a separator only where one is missing, which keeps the rule that resolve_component
        // sets for its folder.
        path = join_path(path, "");
        const std::optional<std::string> component = resolve_component(path, typed);
        if (!component)
            return std::nullopt;
        path += *component;
    }
    return is_path_separator(name.back()) ? join_path(path, "") : path;
}

bool matches_exactly(std::string_view name, std::string_view pattern)
{
    // After a mismatch the last star takes one more character and the match goes on from there.
    std::size_t at = 0;
    // With "*.c" and "a.b.c", the "." after "a" fits but "b" is not "c", so the star grows to "a."
    // and then "a.b", after which ".c" fits to the end.
    std::size_t next = 0;
    std::optional<std::size_t> after_star;
    std::size_t star_took = 0;
    while (at < name.size()) {
        if (next < pattern.size() && pattern[next] == '*') {
            after_star = ++next;
            star_took = at;
        } else if (next < pattern.size() && (pattern[next] == '?' || to_upper(pattern[next]) == to_upper(name[at]))) {
            ++next;
            ++at;
        } else if (after_star) {
            next = *after_star;
            at = ++star_took;
        } else {
            return false;
        }
    }
    return pattern.find_first_not_of('*', next) == std::string_view::npos;
}

} // namespace

std::string_view folder_part(std::string_view path)
{
    const std::size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos)
        return path.substr(0, separator + 1);
    return path.substr(0, has_drive(path) ? kDriveLength : 0);
}

std::string_view file_part(std::string_view path)
{
    return path.substr(folder_part(path).size());
}

std::string join_path(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    // "C:" has an empty file part, so "C:" and "X" give "C:X", still relative to the current
    // folder.
    if (!file_part(folder).empty())
        path += '/';
    return path += name;
}

std::string with_default_extension(std::string_view path, std::string_view extension)
{
    const std::string_view name = file_part(path);
    if (name.find('.') != std::string_view::npos)
        return std::string(path);
    return std::string(path) + (std::ranges::any_of(name, is_lower) ? to_lower(extension) : to_upper(extension));
}

std::optional<std::string> host_path(std::string_view name)
{
    std::optional<std::string> path = resolve(name);
    // A refused name may have met no failing system call, so the reason is set here for callers
    // that read errno.
    if (!path)
        errno = ENOENT;
    return path;
}

bool matches_wildcards(std::string_view name, std::string_view pattern)
{
    const bool has_dot = name.find('.') != std::string_view::npos;
    return matches_exactly(name, pattern) || (!has_dot && matches_exactly(std::string(name) + '.', pattern));
}

} // namespace kaldran
