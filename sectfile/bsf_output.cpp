#include "sectfile/bsf_output.h"

#include "platform/screen.h"
#include "sectfile/tool_frame.h"

#include <limits>
#include <utility>

namespace kaldran::sectfile {
namespace {

void take_over_sections(BsfOutput& output)
{
    std::optional<File> old = File::open(output.path);
    require(old.has_value(), ToolError::BsfOpen);
    const std::uint64_t length = old->size();
    require(length > kBsfFileHeaderSize, ToolError::InvalidBsf);

    BsfFileHeaderBytes bytes{};
    require(old->read(bytes), ToolError::BsfRead);
    const std::optional<BsfFileHeader> header = bsf_decode_file_header(bytes, length);
    require(header.has_value(), ToolError::InvalidBsf);

    output.header = *header;
    copy_bytes(*old, output.rewrite.file(), length - bytes.size(), ToolError::BsfRead, ToolError::Write);
}

} // namespace

BsfOutput bsf_open_output(std::string_view name, bool append, std::string_view input)
{
    const std::string path = bsf_default_ext(name, ".BSF");
    require(!same_file(path, input), ToolError::BsfOpen);
    std::optional<FileRewrite> rewrite = FileRewrite::begin(path);
    require(rewrite.has_value(), ToolError::BsfOpen);
    // The header is completed last, which a pipe would not allow.
    require(rewrite->file().seek(FileOffset{0}), ToolError::BsfOpen);

    BsfOutput output{path, std::move(*rewrite), {0, kBsfFileHeaderSize}, append && file_exists(path)};
    require(output.rewrite.file().write(bsf_encode(output.header)), ToolError::Write);
    if (output.appending)
        take_over_sections(output);
    return output;
}

void bsf_begin_section(BsfOutput& output, const BsfSectionHeader& section)
{
    constexpr std::uint32_t kLargestField = std::numeric_limits<std::uint32_t>::max();
    const std::uint64_t length = output.header.file_length + kBsfSectionHeaderSize + section.data_bytes();
    require(length <= kLargestField && output.header.section_count < kLargestField, ToolError::Write);
    require(output.rewrite.file().write(bsf_encode(section)), ToolError::Write);
    output.header = {output.header.section_count + 1, static_cast<std::uint32_t>(length)};
}

void bsf_close_output(BsfOutput& output)
{
    File& file = output.rewrite.file();
    require(file.seek(FileOffset{0}) && file.write(bsf_encode(output.header)) && output.rewrite.commit(),
            ToolError::Write);
}

void bsf_print_extent(const BsfOutput& output, std::uint32_t first_address, std::uint32_t last_address)
{
    print("load address range : %lXh ... %lXh\n", first_address, last_address);
    print("BSF file length    : %li bytes\n\n", output.header.file_length);
}

} // namespace kaldran::sectfile
