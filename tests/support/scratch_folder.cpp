/*
 * Gives a test a temporary folder with a unique name, and reads and writes files by names relative
 * to it. The destructor removes the folder. The free functions find files of the build and source
 * trees and read whole files.
 */
#include "tests/support/scratch_folder.h"

#include "platform/files.h"
#include "platform/stream.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace kaldran::test {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() : path_(fs::temp_directory_path() / "kaldran-XXXXXX")
{
    // mkdtemp replaces the six X in path_ itself, so path_ holds the real name from here on.
    if (!mkdtemp(path_.data()))
        throw std::runtime_error("cannot make " + path_);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    // A test may have taken away its own rights to the folder, and without them the entries could
    // not be removed. Errors are dropped because a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_all, ignored);
    fs::remove_all(path_, ignored);
}

std::string ScratchFolder::path(std::string_view name) const
{
    return fs::path(path_) / name;
}

std::string ScratchFolder::write(std::string_view name, ByteView contents) const
{
    const fs::path place = path(name);
    fs::create_directories(place.parent_path());
    std::FILE* stream = std::fopen(place.c_str(), "wb");
    // Closing is part of the check, since buffered bytes may reach the disk only then, as when it
    // is full.
    if (File file(stream); !stream || !file.write(contents) || !file.close())
        throw std::runtime_error("cannot write " + place.string());
    return place;
}

std::string ScratchFolder::write(std::string_view name, std::string_view contents) const
{
    return write(name, bytes_of(contents));
}

std::string ScratchFolder::read(std::string_view name) const
{
    return std::string(text_of(read_bytes(name)));
}

Bytes ScratchFolder::read_bytes(std::string_view name) const
{
    return read_file(path(name)).value_or(Bytes());
}

bool ScratchFolder::has(std::string_view name) const
{
    return fs::exists(path(name));
}

std::vector<std::string> ScratchFolder::names() const
{
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_))
        found.push_back(entry.path().filename());
    // A directory iterator promises no order.
    std::ranges::sort(found);
    return found;
}

std::string build_path(std::string_view name)
{
    return fs::path(KALDRAN_BUILD_DIR) / name;
}

std::string source_path(std::string_view name)
{
    return fs::path(KALDRAN_SOURCE_DIR) / name;
}

std::vector<std::string> lines_of_file(std::string_view name)
{
    Stream file = Stream::open(name, "r").value();
    std::vector<std::string> lines;
    // For a last line without a newline, find gives npos and substr keeps the whole line.
    while (const std::optional<std::string> line = file.read_line())
        lines.push_back(line->substr(0, line->find('\n')));
    return lines;
}

std::string contents_of(std::string_view path)
{
    const std::optional<Bytes> contents = read_file(path);
    if (!contents)
        throw std::runtime_error("cannot read " + std::string(path));
    return std::string(text_of(*contents));
}

} // namespace kaldran::test
