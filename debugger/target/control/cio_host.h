// The host's half of C I/O: what each request does with the host's files, environment, clock and console.
#pragma once

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/raw_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kaldran::debugger {

enum CioCommand : std::uint8_t {
    CIO_OPEN = 240,
    CIO_CLOSE,
    CIO_READ,
    CIO_WRITE,
    CIO_LSEEK,
    CIO_UNLINK,
    CIO_GETENV,
    CIO_RENAME,
    CIO_GETTIME,
    CIO_GETCLK,
};

constexpr std::size_t kCioMaxData = 1057;
constexpr std::size_t kCioDescriptorCount = 20;

// A request, which serving turns into its reply.
struct CioBuffer {
    std::uint8_t command = 0;
    std::array<std::uint8_t, 8> parameters{};
    Bytes data;
};

// The files that the program has opened, by its own descriptors.
using CioFiles = std::array<std::optional<RawFile>, kCioDescriptorCount>;

// False for an unknown command, which gets no reply.
[[nodiscard]] bool cio_serve(CioBuffer& buffer, CioFiles& files);

// Seconds since 1900 as the run-time library counts them: every fourth year adds its leap day when it begins.
std::uint32_t cio_time(const LocalTime& time);

} // namespace kaldran::debugger
