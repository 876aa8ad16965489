// Files, opened by their DOS names (see file_names.h). After a failure errno holds the host's reason.
// These are for the kit's own formats; stream.h and raw_file.h have the text modes that a DSP program's calls need.
#pragma once

#include "platform/bytes.h"

#include <compare>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kaldran {

// Counts bytes from the start of a file.
struct FileOffset {
    std::uint64_t value = 0;

    constexpr auto operator<=>(const FileOffset&) const = default;
    constexpr FileOffset operator+(std::uint64_t bytes) const { return {value + bytes}; }
};

enum class SeekOrigin { Start = 0, Current = 1, End = 2 };

// From the number that a DSP program sends.
constexpr std::optional<SeekOrigin> seek_origin(int number)
{
    const bool valid = number >= 0 && number <= static_cast<int>(SeekOrigin::End);
    return valid ? std::optional(static_cast<SeekOrigin>(number)) : std::nullopt;
}

// An open file; it is closed when it goes out of scope.
class File {
public:
    // `mode` is one of fopen's. A folder does not open, and a command run for the user does not inherit the file.
    static std::optional<File> open(std::string_view name, std::string_view mode = "rb");

    // Takes over a stream.
    explicit File(std::FILE* stream) : stream_(stream) {}

    std::uint64_t size();
    FileOffset position();
    [[nodiscard]] bool seek(FileOffset offset);

    // The number of bytes read, which is short at the end of the file and after an error.
    [[nodiscard]] std::size_t read_some(std::span<std::uint8_t> bytes);
    [[nodiscard]] bool read(std::span<std::uint8_t> bytes) { return read_some(bytes) == bytes.size(); }

    [[nodiscard]] bool write(ByteView bytes);
    [[nodiscard]] bool write(std::string_view text) { return write(bytes_of(text)); }

    // Has the system copy up to `count` bytes from `from`'s position to this file's, without passing them through the
    // program, and moves both positions on by the bytes it copied. Where it cannot copy between these two files, or
    // meets any failure, that is fewer or none: the caller copies the rest itself, and so learns why.
    std::uint64_t copy_from(File& from, std::uint64_t count);
    [[nodiscard]] bool flush();

    // False when anything written since the file was opened has been lost. The file is closed either way.
    [[nodiscard]] bool close();

    std::FILE* stream() const { return stream_.get(); }

private:
    struct Closer {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };

    std::unique_ptr<std::FILE, Closer> stream_;
};

// New contents for a file, which take its place completely or not at all. Until commit() succeeds the old file, or
// the lack of one, stays as it is, whatever happens to the program. Its permissions and a symbolic link to it are kept.
class FileRewrite {
public:
    // Fails when the file is write-protected or nothing can be created in its folder.
    static std::optional<FileRewrite> begin(std::string_view name);

    FileRewrite(FileRewrite&& other) noexcept;
    FileRewrite& operator=(FileRewrite&&) = delete;
    ~FileRewrite();

    // Empty at first; it can be written and positioned.
    File& file() { return file_; }

    [[nodiscard]] bool commit();

private:
    FileRewrite(File file, std::string target, std::string draft);

    File file_;
    std::string target_; // empty for a device, which is written directly
    std::string draft_;  // empty while the new file has no name
};

// Nothing when the file does not open or cannot be read to its end, and for a device or a pipe, which has no length.
std::optional<Bytes> read_file(std::string_view name);

// A FileRewrite in one call.
[[nodiscard]] bool replace_file(std::string_view name, ByteView contents);

// True for anything but a folder.
bool file_exists(std::string_view name);

// Whether both names lead to one file that exists.
bool same_file(std::string_view first, std::string_view second);

[[nodiscard]] bool remove_file(std::string_view name);

// As under DOS, a file that already has the new name is never replaced.
[[nodiscard]] bool rename_file(std::string_view from, std::string_view to);

} // namespace kaldran
