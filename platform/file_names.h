// DOS file names on the host. There is one drive, C:, which is the host's root; "\" and "/" both separate.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kaldran {

constexpr bool is_path_separator(char c)
{
    return c == '\\' || c == '/';
}

// What follows the last separator or the drive, and all that comes before it.
std::string_view file_part(std::string_view path);
std::string_view folder_part(std::string_view path);

// `folder` and `name` with one separator between them; just `name` when the folder is empty.
std::string join_path(std::string_view folder, std::string_view name);

// Adds `extension` (".bsf") when the file part has no dot: in lower case, unless that part has no lower-case letter.
std::string with_default_extension(std::string_view path, std::string_view extension);

// The host's name for the file that the user meant. Each component is tried as it was typed, then by its one match
// ignoring case; from a component that does not exist on, the name stays as typed. There is no answer for an empty
// name, another drive, or a component with several matches and no exact one.
//
// A program may fold a name for its messages, but opens the name as it was typed.
std::optional<std::string> host_path(std::string_view name);

// Whether a file name fits a pattern with "*" and "?", ignoring case. As under DOS, "*.*" needs no dot.
bool matches_wildcards(std::string_view name, std::string_view pattern);

} // namespace kaldran
