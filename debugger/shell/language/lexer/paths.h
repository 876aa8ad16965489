// File paths as the debugger handles them, and the search for a file along directories.
//
// A path keeps the case in which it was typed, so that it still opens the file that the user meant. Show it, and
// compare it, through path_folded.
#pragma once

#include "platform/files.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kaldran::debugger {

struct PathParts {
    std::string directory; // with its final separator
    std::string name;
    std::string extension; // what follows the name's first '.'
};

PathParts path_split(std::string_view path);

// Empty parts are left out, with their separators.
std::string path_join(std::string_view directory, std::string_view name, std::string_view extension = {});

enum class Extension { KeepExisting, Replace };

// The extension may be given with or without its '.'.
std::string path_default_ext(std::string_view path, std::string_view extension,
                             Extension existing = Extension::KeepExisting);
std::string path_strip_ext(std::string_view path);

bool path_has_dir(std::string_view path);
bool path_has_ext(std::string_view path);
bool path_exists(std::string_view path);

// With its drive, backslashes, and no "." or ".." component: "c:\home\Pat\x.c".
std::string path_absolute(std::string_view path);
std::string path_current_dir();

// In lower case, with backslashes.
std::string path_folded(std::string_view path);

// The text before its first ';'.
std::string_view path_cut_list(std::string_view text);

// Where to look after the current directory.
enum class SearchList {
    None,
    SourceDirList, // the source directories, then D_SRC
    ConfigDirList, // the configuration directories, then D_DIR
};

// Both lists begin with ".". The first source directory is that of the program named on the command line.
std::vector<std::string>& path_source_dirs();
const std::vector<std::string>& path_config_dirs();

struct PathSearch {
    std::string path; // absolute; the name's own absolute form when it was not found
    bool found = false;
};

// A name with a directory part is looked for only where it points.
PathSearch path_search(std::string_view name, SearchList list);

// Opens what the search gives, found or not, so a mode that writes creates the file where the name points.
std::optional<File> path_fopen(std::string_view name, std::string_view mode, SearchList list);

} // namespace kaldran::debugger
