// A file in memory that stands in for one of a program's standard streams.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

namespace kaldran::test {

class MemoryFile {
public:
    explicit MemoryFile(std::string_view contents = "") : descriptor_(memfd_create("stream", MFD_CLOEXEC))
    {
        // This one check also catches a failed memfd_create, as pwrite to descriptor -1 fails even
        // for empty contents. pwrite leaves the file position at 0, where a program's reading
        // starts.
        if (pwrite(descriptor_, contents.data(), contents.size(), 0) != std::ssize(contents))
            throw std::runtime_error("cannot make a file in memory");
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    ~MemoryFile() { close(descriptor_); }

    int descriptor() const { return descriptor_; }

    std::string contents() const
    {
        // The seek gives the size, but leaves the position, which duplicates of the descriptor
        // share, at the end.
        std::string text(static_cast<std::size_t>(lseek(descriptor_, 0, SEEK_END)), '\0');
        if (pread(descriptor_, text.data(), text.size(), 0) != std::ssize(text))
            throw std::runtime_error("cannot read a file in memory");
        return text;
    }

private:
    int descriptor_;
};

} // namespace kaldran::test
