// What the three tools have in common around their work: the banner, the status codes and the error line.
#pragma once

#include "platform/files.h"
#include "platform/program.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kaldran::sectfile {

// Each tool has its own words for these, and a few numbers mean something else to each.
enum class ToolError : std::int16_t {
    LineTooLong = -1,
    LineFormat = -2,
    LineCharacter = -3,
    UnexpectedEnd = -4,
    RecordChecksum = -6,
    RecordType = -7,
    RecordFormat = -8,
    CommandLine = -9,
    InputLength = -10,
    EditorOutOfMemory = -11,
    InputRead = -12,
    InputNotFound = -13,
    Write = -14,
    ConverterOutOfMemory = -15,
    FileOperation = -15,
    UserTerminated = -16,
    NoDataRecords = -17,
    DataBeyondRange = -17,
    AddressOutOfRange = -18,
    BsfRead = -19,
    OutsideSbAreas = -19,
    BsfOpen = -20,
    InvalidSection = -20,
    InvalidBsf = -21,
    InvalidValue = -22,
    InvalidAddress = -23,
    NoSuchSection = -40,
    ExtraData = -41,
};

// Every error ends the tool's run; run_tool prints it.
[[noreturn]] void fail(ToolError error);

inline void require(bool condition, ToolError error)
{
    if (!condition)
        fail(error);
}

struct ErrorText {
    ToolError error;
    std::string_view text;
    bool stands_alone = false; // without "error: "
};

struct Tool {
    std::string_view title;
    std::string_view version;
    std::span<const ErrorText> errors;
    ToolError out_of_memory;
    void (*work)(const Arguments& arguments);
};

// Returns the exit status.
int run_tool(const Tool& tool, const Arguments& arguments);

// What follows `keyword`, which may be typed in either case: 1 to `longest` characters, or the command line is wrong.
std::string option_value(std::string_view option, std::string_view keyword, std::size_t longest);

// Copies `count` bytes from one file's position to the other's. ESC, looked for before each chunk, ends the run.
void copy_bytes(File& from, File& to, std::uint64_t count, ToolError read_error, ToolError write_error);

} // namespace kaldran::sectfile
