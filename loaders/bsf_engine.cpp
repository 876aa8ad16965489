#include "loaders/bsf_engine.h"

#include "boards/console/keyboard_helpers.h"
#include "loaders/error_texts.h"
#include "loaders/load_status.h"
#include "loaders/system_bus.h"
#include "platform/screen.h"

namespace kaldran::loaders {
namespace {

using sectfile::BsfFormat;
using sectfile::BsfSectionHeader;

constexpr std::uint64_t kShortestFile = sectfile::kBsfFileHeaderSize + sectfile::kBsfSectionHeaderSize;
constexpr std::uint64_t kLongestFile = 0x4000000;
constexpr std::uint32_t kBorrowedBytes = 0x4000;

constexpr std::string_view kCycleUsage = "\nSB cycle control option:\n"
                                         "   -bcb (*) - use 8-bit  SB cycles   (default)\n"
                                         "   -bch     - use 16-bit SB cycles\n"
                                         "   -bcw     - use 32-bit SB cycles\n";

// By SbCycle.
constexpr std::string_view kCycleTexts[] = {"8-bit", "16-bit", "32-bit"};

struct BsfInput {
    File file;
    std::uint32_t section_count = 0;
    std::uint64_t bytes_left = 0;
};

struct BsfLoad {
    const BsfLoader& loader;
    LoadSession& session;
    File& file;
    std::optional<DspLoader> dsp_loader{};
};

BsfInput open_bsf(const std::string& name)
{
    File file = ld_open_input(name, kShortestFile, kLongestFile);
    sectfile::BsfFileHeaderBytes bytes{};
    require(file.read(bytes), LD_E_FILE_READ);
    const std::optional<sectfile::BsfFileHeader> header = sectfile::bsf_decode_file_header(bytes, file.size());
    if (!header)
        throw LoadFailure{LD_E_FILE_FORMAT};
    return {std::move(file), header->section_count, header->file_length - bytes.size()};
}

BsfSectionHeader read_section_header(BsfInput& input)
{
    BsfSectionHeader section;
    const sectfile::BsfStatus status = bsf_read_section_header(input.file, input.bytes_left, section);
    require(status != sectfile::BsfStatus::InvalidSection, LD_E_SECTION_FORMAT);
    if (status != sectfile::BsfStatus::Ok)
        throw LoadFailure{kLoadStatusBase + static_cast<int>(status)};

    const std::uint64_t end = std::uint64_t{section.start} + section.length;
    require(end <= bsf_units_per_word(section.format) * kAddressMask, LD_E_ADDRESS_RANGE);
    input.bytes_left -= section.data_bytes();
    return section;
}

bool lies_in_one_area(const LoadPiece& piece, std::span<const SbArea> areas)
{
    const WordAddress first = to_word_address(piece.start);
    const std::uint32_t words = to_word_address(piece.start + (piece.bytes - 1)) - first + 1;
    return std::ranges::any_of(areas, [&](SbArea area) { return area_holds(area, first, words); });
}

// The first piece that needs it starts it.
const DspLoader& running_dsp_loader(BsfLoad& load)
{
    if (!load.dsp_loader) {
        load.dsp_loader = ld_start_dsp_loader(load.session, {load.loader.image, LoaderMailbox, load.loader.ready_id,
                                                             LoaderId::Bsf, kBorrowedBytes, std::nullopt});
    }
    return *load.dsp_loader;
}

void load_piece(BsfLoad& load, const LoadPiece& piece, BsfFormat format)
{
    LoadSession& session = load.session;
    if (!piece.on_chip) {
        require(lies_in_one_area(piece, session.board.sb_areas()), LD_E_SB_AREA);
        ld_load_off_chip(session, load.file, piece.start, piece.bytes);
    } else if (session.options.loads_on_chip()) {
        ld_load_on_chip(session.board, running_dsp_loader(load), load.file, piece.start, piece.bytes, format);
    } else {
        put_text("warning: skipping loading the DSP on-chip memory area\n\n\n");
        ld_skip_input(load.file, piece.bytes);
    }
}

void load_sections(const BsfLoader& loader, LoadSession& session, BsfInput& input)
{
    BsfLoad load{loader, session, input.file};
    for (std::uint32_t done = 0; done < input.section_count; ++done) {
        print("\rsection #%li ...\n", done + 1);
        const BsfSectionHeader section = read_section_header(input);
        for (const LoadPiece& piece : ld_cut_section(section, loader.on_chip))
            load_piece(load, piece, section.format);
        boards::kbd_set_cursor(0, boards::kbd_cursor_row() - 1);
    }
}

std::string load_bsf(const BsfLoader& loader, LoadSession& session)
{
    const SbCycle cycle = session.options.cycle.value_or(SB_CYCLE_8);
    session.options.cycle = cycle;

    BsfInput input = open_bsf(session.options.file_name);
    ld_take_board(session);
    load_sections(loader, session, input);
    ld_release_board(session);

    return pc_format("BSF file : %s\nsections : %li\n", to_upper(session.options.file_name), input.section_count) +
           ld_mode_line(session.options) + pc_format("SB cycles: %s\n", kCycleTexts[cycle]) +
           ld_dsp_state_line(session) + session.board.report(session.window);
}

} // namespace

std::vector<LoadPiece> ld_cut_section(const BsfSectionHeader& section, SbArea on_chip)
{
    const std::uint32_t unit = bsf_unit_bytes(section.format);
    const ByteAddress start(section.start * unit);
    const ByteAddress end = start + section.length * unit;
    const ByteAddress enters = std::clamp(to_byte_address(on_chip.first), start, end);
    const ByteAddress leaves = std::clamp(to_byte_address(on_chip.last + 1), start, end);

    std::vector<LoadPiece> pieces = {
        {false, start, enters - start}, {true, enters, leaves - enters}, {false, leaves, end - leaves}};
    std::erase_if(pieces, [](const LoadPiece& piece) { return piece.bytes == 0; });
    return pieces;
}

int ld_bsf_main(const BsfLoader& loader, LoaderBoard& board, const Arguments& arguments)
{
    const LoadRules cycle_rules = {
        {"-bcb", LoadOption::Cycle, SB_CYCLE_8, {}},
        {"-bch", LoadOption::Cycle, SB_CYCLE_16, {}},
        {"-bcw", LoadOption::Cycle, SB_CYCLE_32, {}},
    };
    return ld_run(loader.texts, {".BSF", cycle_rules, kCycleUsage, ld_error_text}, board, arguments,
                  [&loader](LoadSession& session) { return load_bsf(loader, session); });
}

} // namespace kaldran::loaders
