// What can be asked about a file without reading it, and the error numbers of the DOS runtime.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kaldran {

enum class DosError : std::uint8_t {
    None = 0,
    NoSuchFile = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    PermissionDenied = 5,
    BadFileNumber = 6,
    NotEnoughMemory = 8,
    NoSuchDevice = 15,
    NotSameDevice = 17,
    InvalidArgument = 19,
    ResultTooLarge = 34,
    FileExists = 35,
};

// The reason for the latest failure of a file operation. DOS denies permission for whatever it has no number for.
DosError last_dos_error();

struct DosFileStatus {
    std::int16_t device = 0;
    std::int16_t inode = 0;
    std::int16_t mode = 0; // 8000h a file, 4000h a folder, 2000h a device, 100h readable, 80h writable
    std::int16_t links = 0;
    std::int16_t user = 0;
    std::int16_t group = 0;
    std::int16_t special_device = 0;
    std::uint32_t size = 0;     // FFFFFFFFh for anything larger
    std::uint32_t accessed = 0; // in seconds since 1970
    std::uint32_t modified = 0;
    std::uint32_t changed = 0;
};

// Takes a DOS name (see file_names.h).
std::optional<DosFileStatus> file_status(std::string_view name);

std::optional<DosFileStatus> descriptor_status(int descriptor);

// Tells one state of a file from another.
struct FileStamp {
    std::int64_t seconds = 0; // of the last change
    std::int64_t nanoseconds = 0;
    std::int64_t size = 0;

    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> file_stamp(std::string_view name);

} // namespace kaldran
