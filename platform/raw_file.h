// Unbuffered files with the open flags of the DOS runtime, for serving the file calls of a DSP program.
#pragma once

#include "platform/files.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kaldran {

struct OpenFlags {
    bool read = true;
    bool write = false;
    bool append = false;
    bool create = false;
    bool truncate = false;
    bool text = false; // CR LF is read as LF, and a Ctrl-Z ends the file
};

// An open file; it is closed when it goes out of scope.
class RawFile {
public:
    // Takes a DOS name (see file_names.h). A folder does not open.
    static std::optional<RawFile> open(std::string_view name, const OpenFlags& flags);

    RawFile(RawFile&& other) noexcept;
    RawFile& operator=(RawFile&& other) noexcept;
    ~RawFile();

    // The host's number for the file.
    int descriptor() const { return descriptor_; }

    // The number of bytes moved; a read gives 0 at the end of the file.
    std::optional<std::size_t> read(std::span<std::uint8_t> bytes);
    std::optional<std::size_t> write(ByteView bytes);

    // The new position.
    std::optional<std::int64_t> seek(std::int64_t offset, SeekOrigin origin);

    [[nodiscard]] bool close();

private:
    RawFile(int descriptor, bool text) : descriptor_(descriptor), text_(text) {}

    std::span<std::uint8_t> stop_at_text_end(std::span<std::uint8_t> bytes);
    std::size_t drop_carriage_returns(std::span<std::uint8_t> bytes);

    int descriptor_;
    bool text_;
};

} // namespace kaldran
