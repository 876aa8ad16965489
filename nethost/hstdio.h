// The file service: C's stream operations on the PC's files, for the DSP program.
#pragma once

#include "nethost/mailbox.h"
#include "platform/stream.h"

namespace kaldran::nethost {

enum FileOperation : std::uint8_t {
    SIO_FCLOSE = 1,
    SIO_FEOF = 2,
    SIO_FERROR = 3,
    SIO_FFLUSH = 4,
    SIO_FGETC = 5,
    SIO_FGETPOS = 6,
    SIO_FGETS = 7,
    SIO_FOPEN = 8,
    SIO_FPUTC = 9,
    SIO_FPUTS = 10,
    SIO_FREAD = 11,
    SIO_FREOPEN = 12,
    SIO_FSEEK = 13,
    SIO_FSETPOS = 14,
    SIO_FTELL = 15,
    SIO_FWRITE = 16,
    SIO_GETC = 17,
    SIO_GETS = 18,
    SIO_PUTC = 19,
    SIO_PUTS = 20,
    SIO_SETVBUF = 21,
    SIO_UNGETC = 22,
    SIO_CLEARERR = 23,
    SIO_REMOVE = 24,
    SIO_RENAME = 25,
    SIO_FILENO = 26,
    SIO_FSTAT = 27,
    SIO_STAT = 28,
};

// Handle h names entry h - 1. The first three are the standard streams; an empty entry is a bad handle.
using SioFileTable = std::array<std::optional<Stream>, 32>;

// Sent as eleven words, in the order of its fields.
using SioStatRecord = DosFileStatus;

struct FileService {
    // Deals with a Ctrl-C that comes while a request waits for typed input.
    std::function<void()> on_break;

    bool initialised = false;
    SioFileTable table;
};

// `reply` comes preset.
void Stdio(FileService& service, const HostRequest& request, HostReply& reply);

} // namespace kaldran::nethost
