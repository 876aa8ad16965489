// Folders, by their DOS names (see file_names.h).
#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kaldran {

struct FolderEntry {
    std::string name;
    bool is_folder = false;
    std::uint64_t size = 0;
    LocalTime modified;
};

// The entries, sorted by name, that fit `pattern`: a path with wildcards in its file part.
std::vector<FolderEntry> list_folder(std::string_view pattern);

bool folder_exists(std::string_view name);

// The bytes that the user may still write on the disk that holds the folder.
std::uint64_t free_disk_space(std::string_view folder);

// As the host names it: absolute, with "/" and without a drive.
std::string current_folder();
[[nodiscard]] bool change_folder(std::string_view name);

} // namespace kaldran
