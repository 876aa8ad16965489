// SECTEDIT: lists a BSF file's sections, and deletes one.
#include "boards/console/keyboard_helpers.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "sectfile/bsf/bsf.h"
#include "sectfile/tool_frame.h"
#include "sectfile/tools.h"

#include <algorithm>
#include <utility>

namespace kaldran::sectfile {
namespace {

constexpr std::uint64_t kLengthLimit = 0x1000000;
constexpr std::uint32_t kMostSections = 99999;
constexpr std::size_t kMostNumberDigits = 8;
constexpr int kFormatColumn = 13;
constexpr int kLengthColumn = 50;

constexpr ErrorText kErrors[] = {
    {ToolError::UnexpectedEnd, "unexpected end of file"},
    {ToolError::CommandLine, "invalid command line format or parameter value\n"
                             "usage: SECTEDIT input[.BSF] [-Dsection_to_delete]"},
    {ToolError::InputLength, "illegal file length"},
    {ToolError::EditorOutOfMemory, "out of memory"},
    {ToolError::InputRead, "error reading file"},
    {ToolError::InputNotFound, "file not found"},
    {ToolError::Write, "error writing file"},
    {ToolError::FileOperation, "file operation error"},
    {ToolError::UserTerminated, "user terminated", true},
    {ToolError::DataBeyondRange, "section data exceed the permitted address range"},
    {ToolError::AddressOutOfRange, "section data address is out of range"},
    {ToolError::OutsideSbAreas, "SB address is outside of valid SB areas"},
    {ToolError::InvalidSection, "invalid BSF section format"},
    {ToolError::InvalidBsf, "invalid BSF file format"},
    {ToolError::InvalidValue, "invalid data value"},
    {ToolError::NoSuchSection, "number of section to be deleted is out of range"},
    {ToolError::ExtraData, "file contains extra unknown data"},
};

// An open file, positioned at a section header or at its end.
struct SectionWalk {
    std::string path;
    File file;
    BsfFileHeader header;
    std::uint64_t bytes_left = 0;

    FileOffset position() const { return {header.file_length - bytes_left}; }
};

std::uint32_t parse_section_number(const std::string& option)
{
    const std::string digits = option_value(option, "-D", kMostNumberDigits);
    require(std::ranges::all_of(digits, is_digit), ToolError::CommandLine);
    const auto number = static_cast<std::uint32_t>(std::stoul(digits));
    require(number >= 1 && number <= kMostSections, ToolError::CommandLine);
    return number;
}

SectionWalk open_sections(const std::string& path)
{
    std::optional<File> file = File::open(path);
    require(file.has_value(), ToolError::InputNotFound);
    const std::uint64_t length = file->size();
    require(length > 0 && length < kLengthLimit, ToolError::InputLength);
    require(length > kBsfFileHeaderSize + kBsfSectionHeaderSize, ToolError::InvalidBsf);

    BsfFileHeaderBytes bytes{};
    require(file->read(bytes), ToolError::InputRead);
    const std::optional<BsfFileHeader> header = bsf_decode_file_header(bytes, length);
    require(header && header->section_count <= kMostSections, ToolError::InvalidBsf);
    return {path, std::move(*file), *header, length - bytes.size()};
}

BsfSectionHeader pass_section(SectionWalk& walk)
{
    BsfSectionHeader section;
    const BsfStatus status = bsf_read_section_header(walk.file, walk.bytes_left, section);
    require(status == BsfStatus::Ok, static_cast<ToolError>(status));
    walk.bytes_left -= section.data_bytes();
    require(walk.file.seek(walk.position()), ToolError::UnexpectedEnd);
    return section;
}

void print_file_lines(const std::string& path, const BsfFileHeader& header)
{
    print("BSF file   : %s\n", to_upper(path));
    print("file length: %li bytes\n", header.file_length);
    print("sections   : %li", header.section_count);
}

void move_to_column(int column)
{
    boards::kbd_set_cursor(column, boards::kbd_cursor_row());
}

void print_section_line(std::uint32_t number, const BsfSectionHeader& section)
{
    const std::uint32_t per_word = bsf_units_per_word(section.format);
    print("  %li", number);
    move_to_column(kFormatColumn);
    print("%-9s%8lXh", section.format == BsfFormat::Byte ? "BYTE" : pc_format("W%d", section.format), section.start);
    if (per_word > 1)
        print(" (%lXh:%li)", section.start / per_word, section.start % per_word);
    move_to_column(kLengthColumn);
    print("%8lXh", section.length);
    if (per_word > 1)
        print(" (%lXh)", (section.length + per_word - 1) / per_word);
    put_text("\n");
}

void list_sections(SectionWalk walk)
{
    print_file_lines(walk.path, walk.header);
    put_text("\n\n"
             "------------------------ BSF file directory ------------------------------\n"
             "section#   data fmt     address  (/W32)              length  (/W32)\n"
             "--------------------------------------------------------------------------\n");
    for (std::uint32_t number = 1; number <= walk.header.section_count; ++number)
        print_section_line(number, pass_section(walk));
    put_text("\n");
    require(walk.bytes_left == 0, ToolError::ExtraData);
}

void copy_range(File& from, FileOffset begin, FileOffset end, File& to)
{
    require(from.seek(begin), ToolError::FileOperation);
    copy_bytes(from, to, end.value - begin.value, ToolError::FileOperation, ToolError::FileOperation);
}

// The sections behind the deleted one are copied without being looked at.
void rewrite_without_section(SectionWalk& walk, std::uint32_t number, FileRewrite& rewrite)
{
    for (std::uint32_t before = 1; before < number; ++before)
        pass_section(walk);
    const FileOffset gap_begin = walk.position();
    pass_section(walk);

    const BsfFileHeader header{walk.header.section_count - 1,
                               static_cast<std::uint32_t>(gap_begin.value + walk.bytes_left)};
    require(rewrite.file().write(bsf_encode(header)), ToolError::FileOperation);
    copy_range(walk.file, {kBsfFileHeaderSize}, gap_begin, rewrite.file());
    copy_range(walk.file, walk.position(), {walk.header.file_length}, rewrite.file());
    require(rewrite.commit(), ToolError::FileOperation);

    print_file_lines(walk.path, header);
    print(" (section #%li has been deleted)\n\n", number);
}

void delete_section(SectionWalk walk, std::uint32_t number)
{
    require(number <= walk.header.section_count, ToolError::NoSuchSection);
    // This also keeps a write-protected file from being removed.
    std::optional<FileRewrite> rewrite = FileRewrite::begin(walk.path);
    require(rewrite.has_value(), ToolError::FileOperation);

    if (walk.header.section_count > 1) {
        rewrite_without_section(walk, number, *rewrite);
        return;
    }
    require(remove_file(walk.path), ToolError::FileOperation);
    print("BSF file: %s\nsections: 0 (file has been deleted)\n\n", to_upper(walk.path));
}

void edit(const Arguments& arguments)
{
    require(arguments.size() == 1 || arguments.size() == 2, ToolError::CommandLine);
    const std::string path = bsf_default_ext(arguments[0], ".BSF");
    if (arguments.size() == 1) {
        list_sections(open_sections(path));
        return;
    }
    const std::uint32_t number = parse_section_number(arguments[1]);
    delete_section(open_sections(path), number);
}

} // namespace

int sectedit_main(const Arguments& arguments)
{
    return run_tool({"BSF File Editor", "v.1.0", kErrors, ToolError::EditorOutOfMemory, edit}, arguments);
}

} // namespace kaldran::sectfile
