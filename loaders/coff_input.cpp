#include "loaders/coff_input.h"

#include "debugger/program/coff/coff_records.h"
#include "loaders/frame.h"
#include "loaders/load_status.h"
#include "platform/screen.h"

namespace kaldran::loaders {
namespace {

using namespace debugger;

constexpr CoffLayout kSmallestLayout{CoffVersion::Coff0};
constexpr std::uint64_t kShortestFile = kSmallestLayout.file_header_size() + kSmallestLayout.section_header_size();
constexpr std::uint64_t kLongestFile = 0x400000;

constexpr std::uint16_t kRequiredFlags = kCoffFileNoRelocation | kCoffFileExecutable | kCoffFileLittleEndian;
constexpr std::uint16_t kRefusedFlags = 0x0010;
constexpr std::uint32_t kInitTableFlags = kCoffSectionCopy | kCoffSectionData;

void require_format(bool condition)
{
    require(condition, LD_E_FILE_FORMAT);
}

template <typename Value>
Value require_format(std::optional<Value> value)
{
    if (!value)
        throw LoadFailure{LD_E_FILE_FORMAT};
    return *std::move(value);
}

// Leaves the file at its start.
CoffLayout read_layout(File& file)
{
    const std::uint16_t version_word = load_le16(ldc_read_block(file, sizeof version_word), 0);
    require(file.seek({}), LD_E_FILE_READ);
    require_format(version_word != kCoff0VersionWord);
    return {require_format(coff_version(version_word))};
}

CoffFileHeader read_file_header(File& file, CoffLayout layout)
{
    const CoffFileHeader header =
        require_format(coff_decode_file_header(ldc_read_block(file, layout.file_header_size()), layout));
    require_format(layout.version == CoffVersion::Coff0 || header.target_id == kCoffTargetId);
    require_format(header.opt_header_size == 0 || header.opt_header_size == kCoffOptHeaderSize);
    require_format(header.section_count != 0 && header.symbol_offset.value < file.size());
    require_format((header.flags & (kRequiredFlags | kRefusedFlags)) == kRequiredFlags);
    return header;
}

std::vector<CoffSectionHeader> read_section_headers(File& file, CoffLayout layout, const CoffFileHeader& header)
{
    const std::size_t size = header.opt_header_size + std::size_t{header.section_count} * layout.section_header_size();
    require_format(layout.file_header_size() + size < file.size());
    const Bytes block = ldc_read_block(file, size);
    if (header.opt_header_size != 0)
        require_format(require_format(coff_decode_opt_header(block, 0, layout)).magic == kCoffOptMagic);

    std::vector<CoffSectionHeader> sections;
    for (std::size_t offset = header.opt_header_size; offset < size; offset += layout.section_header_size())
        sections.push_back(require_format(coff_decode_section_header(block, offset, layout)));
    return sections;
}

// The second test limits what sections that share their raw data can add up to: a word for each byte of the file.
void check_raw_data(std::span<const CoffSectionHeader> sections, FileOffset headers_end, FileOffset file_end)
{
    FileOffset claimed = headers_end;
    for (const CoffSectionHeader& section : sections) {
        if (!ldc_is_loadable(section))
            continue;
        const FileOffset data_end = FileOffset{section.data_offset.value} + std::uint64_t{section.size} * kBytesPerWord;
        claimed = claimed + section.size;
        require_format(data_end <= file_end && claimed <= file_end);
    }
}

std::string addresses_text(const CoffSectionHeader& section)
{
    if (ldc_is_init_table(section))
        return "  ----      ----  ";
    return pc_format("0x%.6lx  0x%.6lx", section.load_address, section.run_address);
}

std::string attributes_text(const CoffSectionHeader& section)
{
    std::string text;
    if ((section.flags & kCoffSectionText) != 0)
        text += " exec";
    if ((section.flags & kCoffSectionData) != 0)
        text += ldc_is_init_table(section) ? " copy" : " init";
    if ((section.flags & kCoffSectionBss) != 0)
        text += "uninit";
    return text;
}

} // namespace

CoffInput ldc_read_coff(const std::string& name)
{
    File file = ld_open_input(name, kShortestFile, kLongestFile);
    const CoffLayout layout = read_layout(file);
    const CoffFileHeader header = read_file_header(file, layout);
    std::vector<CoffSectionHeader> sections = read_section_headers(file, layout, header);
    check_raw_data(sections, file.position(), {file.size()});
    return {std::move(file), layout.version, std::move(sections)};
}

bool ldc_is_loadable(const CoffSectionHeader& section)
{
    return section.size != 0 && (section.flags & (kCoffSectionText | kCoffSectionData)) != 0;
}

bool ldc_is_init_table(const CoffSectionHeader& section)
{
    return (section.flags & kInitTableFlags) == kInitTableFlags;
}

Bytes ldc_read_block(File& file, std::size_t count)
{
    Bytes block(count);
    require(file.read(block), LD_E_FILE_READ);
    return block;
}

std::string ldc_format_name(const CoffInput& input)
{
    return pc_format("COFF%u", input.version);
}

void ldc_print_directory(const CoffInput& input, std::string_view shown_name)
{
    print("input file    : %s\n", shown_name);
    print("total sections: %u\n", input.sections.size());
    print("file format   : %s\n", ldc_format_name(input));
    put_text("\n       <<<< COFF file directory (not empty sections only) >>>>\n"
             "  -----------------------------------------------------------------\n"
             "  sect#   --name--   --load_addr/run_addr--  --length--  --attrib--\n");
    for (std::size_t index = 0; index < input.sections.size(); ++index) {
        const CoffSectionHeader& section = input.sections[index];
        if (section.size != 0) {
            put_text(displayable(pc_format("   %.3u    %-8s     %s     0x%.6lx     %s\n", index + 1, section.name,
                                           addresses_text(section), section.size, attributes_text(section))));
        }
    }
}

} // namespace kaldran::loaders
