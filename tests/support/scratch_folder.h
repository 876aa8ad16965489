// A folder of a test's own.
#pragma once

#include "platform/bytes.h"

#include <string>
#include <string_view>
#include <vector>

namespace kaldran::test {

// Made empty under the system's temporary folder, and removed with all it holds.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();

    const std::string& path() const { return path_; }
    std::string path(std::string_view name) const;

    // Makes the folders on the way too, and returns the file's path.
    std::string write(std::string_view name, ByteView contents) const;
    std::string write(std::string_view name, std::string_view contents) const;

    // Empty for a missing file.
    std::string read(std::string_view name) const;
    Bytes read_bytes(std::string_view name) const;

    // By its exact name.
    bool has(std::string_view name) const;

    // The names directly in the folder, sorted.
    std::vector<std::string> names() const;

private:
    std::string path_;
};

// A file in the build folder ("examples/demo.out") or in the source tree ("README.md").
std::string build_path(std::string_view name);
std::string source_path(std::string_view name);

// Without their line ends. Throws when the file does not open.
std::vector<std::string> lines_of_file(std::string_view name);

// Throws when the file cannot be read.
std::string contents_of(std::string_view path);

} // namespace kaldran::test
