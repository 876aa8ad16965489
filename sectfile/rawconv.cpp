// RAWCONV: makes a BSF section of a binary file.
#include "boards/tool/messages.h"
#include "hardware/address.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "sectfile/bsf_output.h"
#include "sectfile/tool_frame.h"
#include "sectfile/tools.h"

#include <algorithm>

namespace kaldran::sectfile {
namespace {

constexpr std::uint32_t kAddressSpaceWords = kAddressMask + 1;
constexpr std::uint64_t kInputLimit = 0x1000000;
constexpr std::size_t kMostAddressDigits = 7;

constexpr ErrorText kErrors[] = {
    {ToolError::CommandLine, "invalid command line format or parameter value\n"
                             "usage: RAWCONV input[.BIN] output[.BSF] -FB/-FW16/-FW32 -Lxxxxxx [-A]"},
    {ToolError::InputLength, "illegal input file length"},
    {ToolError::InputRead, "error reading input file"},
    {ToolError::InputNotFound, "input file not found"},
    {ToolError::Write, "error writing output BSF file"},
    {ToolError::UserTerminated, "user terminated", true},
    {ToolError::AddressOutOfRange, "section data address is out of range"},
    {ToolError::BsfRead, "error reading BSF file"},
    {ToolError::BsfOpen, "cannot open BSF file"},
    {ToolError::InvalidBsf, "invalid source BSF file format"},
    {ToolError::InvalidValue, "invalid data value"},
    {ToolError::InvalidAddress, "invalid HEX address value"},
};

struct FormatOption {
    std::string_view option;
    BsfFormat format;
};

constexpr FormatOption kFormatOptions[] = {
    {"-FB", BsfFormat::Byte}, {"-FW16", BsfFormat::W16}, {"-FW32", BsfFormat::W32}};

struct Request {
    std::string input;
    std::string output;
    BsfFormat format;
    std::uint32_t start;
    bool append;
};

BsfFormat parse_format(const std::string& option)
{
    const auto* found = std::ranges::find(kFormatOptions, option, &FormatOption::option);
    require(found != std::end(kFormatOptions), ToolError::CommandLine);
    return found->format;
}

std::uint32_t parse_start(const std::string& option, BsfFormat format)
{
    const std::string digits = option_value(option, "-L", kMostAddressDigits);
    require(std::ranges::all_of(digits, is_hex_digit), ToolError::InvalidAddress);
    const std::uint32_t start = bsf_hex_value(digits);
    require(start < kAddressSpaceWords * bsf_units_per_word(format), ToolError::AddressOutOfRange);
    return start;
}

Request parse_request(const Arguments& arguments)
{
    const bool append = arguments.size() == 5 && to_upper(arguments[4]) == "-A";
    require(arguments.size() == 4 || append, ToolError::CommandLine);
    const BsfFormat format = parse_format(to_upper(arguments[2]));
    return {bsf_default_ext(arguments[0], ".BIN"), arguments[1], format, parse_start(arguments[3], format), append};
}

void print_summary(const Request& request, const BsfOutput& output, const BsfSectionHeader& section,
                   std::uint64_t length)
{
    boards::tool_clear_line();
    print("input  binary file : %s\n", to_upper(request.input));
    print("output BSF file    : %s\n", to_upper(output.path));
    print("input  file length : %li bytes", length);
    if (section.format != BsfFormat::Byte) {
        print("   (%s%li word-%d records)", section.data_bytes() > length ? "extended to " : "", section.length,
              section.format);
    }
    print("\nBSF sections       : %li%s\n", output.header.section_count,
          output.appending ? "     (1 section appended)" : "");
    bsf_print_extent(output, section.start, section.start + section.length - 1);
}

void convert(const Arguments& arguments)
{
    const Request request = parse_request(arguments);
    std::optional<File> input = File::open(request.input);
    require(input.has_value(), ToolError::InputNotFound);
    const std::uint64_t length = input->size();
    require(length > 0 && length < kInputLimit, ToolError::InputLength);

    const std::uint32_t unit = bsf_unit_bytes(request.format);
    const BsfSectionHeader section{request.format, request.start,
                                   static_cast<std::uint32_t>((length + unit - 1) / unit)};
    BsfOutput output = bsf_open_output(request.output, request.append, request.input);
    bsf_begin_section(output, section);

    put_text("coping binary data to the BSF file ...");
    copy_bytes(*input, output.rewrite.file(), length, ToolError::InputRead, ToolError::Write);
    require(output.rewrite.file().write(Bytes(section.data_bytes() - length)), ToolError::Write);
    bsf_close_output(output);
    print_summary(request, output, section, length);
}

} // namespace

int raw_main(const Arguments& arguments)
{
    return run_tool({"Binary to BSF File Converter", "v.1.0", kErrors, ToolError::ConverterOutOfMemory, convert},
                    arguments);
}

} // namespace kaldran::sectfile
