// HEXCONV: gathers the records of a HEX-32 file into BSF sections.
#include "boards/console/keyboard_helpers.h"
#include "boards/tool/messages.h"
#include "hardware/address.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "sectfile/bsf_output.h"
#include "sectfile/hex_file.h"
#include "sectfile/tool_frame.h"
#include "sectfile/tools.h"

#include <algorithm>

namespace kaldran::sectfile {
namespace {

constexpr std::uint64_t kShortestInput = 13;
constexpr std::uint64_t kLongestInput = 0x80000;
constexpr std::uint32_t kLastAddress = kAddressMask;

constexpr ErrorText kErrors[] = {
    {ToolError::LineTooLong, "too long line in input file"},
    {ToolError::LineFormat, "invalid line format for the INTEL-HEX file"},
    {ToolError::LineCharacter, "invalid character for the INTEL-HEX file"},
    {ToolError::UnexpectedEnd, "unexpected end of file"},
    {ToolError::RecordChecksum, "record check summ doesn't match"},
    {ToolError::RecordType, "invalid record type"},
    {ToolError::RecordFormat, "invalid HEX-32 file record format"},
    {ToolError::CommandLine, "invalid command line format\nusage: HEXCONV input[.H32] output[.BSF] [-a]"},
    {ToolError::InputLength, "invalid input HEX-32 file length"},
    {ToolError::InputRead, "error reading input HEX-32 file"},
    {ToolError::InputNotFound, "input HEX-32 file not found"},
    {ToolError::Write, "error writing output BSF file"},
    {ToolError::ConverterOutOfMemory, "out of memory"},
    {ToolError::UserTerminated, "user terminated", true},
    {ToolError::NoDataRecords, "input file doesn't contain data records", true},
    {ToolError::AddressOutOfRange, "data address is out of range", true},
    {ToolError::BsfRead, "error reading BSF file"},
    {ToolError::BsfOpen, "cannot open BSF file"},
    {ToolError::InvalidBsf, "invalid source BSF file format"},
};

struct Conversion {
    BsfOutput output;
    std::uint32_t upper_address = 0;

    // The section being gathered; there is none while its length is 0.
    BsfSectionHeader section;
    Bytes section_data;

    std::uint32_t records = 0;
    std::uint32_t data_records = 0;
    std::uint32_t sections = 0;
    std::uint32_t lowest = kLastAddress;
    std::uint32_t highest = 0;
};

Bytes read_input(const std::string& path)
{
    std::optional<File> file = File::open(path);
    require(file.has_value(), ToolError::InputNotFound);
    const std::uint64_t length = file->size();
    require(length >= kShortestInput && length <= kLongestInput, ToolError::InputLength);

    Bytes text(length);
    put_text("reading HEX-32 file ...");
    require(file->read(text), ToolError::InputRead);
    return text;
}

void close_section(Conversion& conversion)
{
    BsfSectionHeader& section = conversion.section;
    if (section.length == 0)
        return;
    bsf_begin_section(conversion.output, section);
    require(conversion.output.rewrite.file().write(conversion.section_data), ToolError::Write);

    conversion.lowest = std::min(conversion.lowest, section.start);
    conversion.highest = std::max(conversion.highest, section.start + section.length - 1);
    ++conversion.sections;
    section.length = 0;
    conversion.section_data.clear();
}

void add_data(Conversion& conversion, const HexRecord& record)
{
    ++conversion.data_records;
    const std::uint32_t address = conversion.upper_address + record.address;
    require(address <= kLastAddress, ToolError::AddressOutOfRange);
    if (record.data.empty())
        return;

    BsfSectionHeader& section = conversion.section;
    if (address != section.start + section.length)
        close_section(conversion);
    if (section.length == 0)
        section.start = address;
    section.length += static_cast<std::uint32_t>(record.data.size()) / bsf_unit_bytes(section.format);
    conversion.section_data.insert(conversion.section_data.end(), record.data.begin(), record.data.end());
}

void convert_records(Conversion& conversion, std::string_view text)
{
    HexRecord record;
    do {
        require(!boards::kbd_escape_pressed(), ToolError::UserTerminated);
        hex_parse_record(hex_read_line(text), record);
        ++conversion.records;
        if (record.type == HexRecordType::Data)
            add_data(conversion, record);
        else if (record.type == HexRecordType::UpperAddress)
            conversion.upper_address = std::uint32_t{record.data[0]} << 24 | std::uint32_t{record.data[1]} << 16;
    } while (record.type != HexRecordType::End);

    close_section(conversion);
    require(conversion.sections > 0, ToolError::NoDataRecords);
}

void print_summary(const Conversion& conversion, const std::string& input)
{
    const BsfOutput& output = conversion.output;
    boards::tool_clear_line();
    print("input  HEX-32 file : %s\n", to_upper(input));
    print("output BSF file    : %s\n", to_upper(output.path));
    print("HEX-32 records     : %li\n", conversion.records);
    print("HEX-32 data records: %li\n", conversion.data_records);
    print("BSF sections       : %li", output.header.section_count);
    if (output.appending)
        print("     (%li sections appended)", conversion.sections);
    put_text("\n");
    bsf_print_extent(output, conversion.lowest, conversion.highest);
}

void convert(const Arguments& arguments)
{
    const bool append = arguments.size() == 3 && to_upper(arguments[2]) == "-A";
    require(arguments.size() == 2 || append, ToolError::CommandLine);
    const std::string input = bsf_default_ext(arguments[0], ".H32");
    const Bytes text = read_input(input);

    Conversion conversion{bsf_open_output(arguments[1], append, input)};
    boards::tool_clear_line();
    put_text("converting ...");
    convert_records(conversion, text_of(text));
    bsf_close_output(conversion.output);
    print_summary(conversion, input);
}

} // namespace

int hex_main(const Arguments& arguments)
{
    return run_tool({"Intel HEX-32 to BSF File Converter", "v.2.0", kErrors, ToolError::ConverterOutOfMemory, convert},
                    arguments);
}

} // namespace kaldran::sectfile
