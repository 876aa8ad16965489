// KOBJLD3: puts the sections of a COFF file at their load addresses, and applies its autoinitialisation tables.

#include "dsp/coff_loader.h"

#include "loaders/coff_input.h"
#include "loaders/dsp_loader.h"
#include "loaders/error_texts.h"
#include "loaders/frame.h"
#include "loaders/k3x_board.h"
#include "loaders/load_status.h"
#include "loaders/loaders.h"
#include "loaders/system_bus.h"
#include "platform/screen.h"

namespace kaldran::loaders {
namespace {

using debugger::CoffSectionHeader;

constexpr LoaderTexts kTexts = {"KOBJLD3", "KALDRAN-3x COFF Loader", "v.2.2", "QDSP3x", ""};
constexpr std::string_view kDirectoryUsage = "   -d       - display COFF file directory, do not load file data\n";

constexpr std::uint32_t kBorrowedBytes = 0x5010;
constexpr std::uint32_t kDspType31 = 0xC31;
constexpr std::uint32_t kDspType33 = 0xC33;

// A record of an autoinitialisation table is a count, an address and that many words. One zero word ends the table.
constexpr std::uint32_t kRecordHeadWords = 2;
constexpr std::uint32_t kTableEndWords = 1;

enum class MemoryArea { Sram, Piox, OnChip };

struct CoffLoad {
    K3xLoaderBoard& board;
    LoadSession& session;
    File& file;
    std::optional<DspLoader> dsp_loader{};
    unsigned valid_sections = 0;
    unsigned on_chip_sections = 0;
};

// Does nothing when it is running already.
const DspLoader& ldc_start_dsp_loader(CoffLoad& load)
{
    if (!load.dsp_loader) {
        const std::uint32_t dsp_type = load.board.type() == boards::K3X_TYPE_33 ? kDspType33 : kDspType31;
        load.dsp_loader =
            ld_start_dsp_loader(load.session, {dsp::coff_loader::kWords, CoffLoaderMailbox, ReadyId::Qdsp3x,
                                               LoaderId::Coff, kBorrowedBytes, dsp_type});
    }
    return *load.dsp_loader;
}

// The one area that holds all the words.
MemoryArea ldc_area_name(const LoaderBoard& board, WordAddress first, std::uint32_t words)
{
    if (area_holds(board.sb_areas().front(), first, words))
        return MemoryArea::Sram;
    if (area_holds(kOnChipArea, first, words))
        return MemoryArea::OnChip;
    require(area_holds(board.sb_areas().back(), first, words), LD_E_CROSS_AREAS);
    return MemoryArea::Piox;
}

// Loads the file's next words, or passes over them, and tells whether they belong on the chip.
bool load_piece(CoffLoad& load, WordAddress address, std::uint32_t words)
{
    const bool on_chip = ldc_area_name(load.board, address, words) == MemoryArea::OnChip;
    const std::uint32_t bytes = words * kBytesPerWord;
    if (!on_chip)
        ld_load_off_chip(load.session, load.file, to_byte_address(address), bytes);
    else if (load.session.options.loads_on_chip())
        ld_load_on_chip(load.board, ldc_start_dsp_loader(load), load.file, to_byte_address(address), bytes,
                        sectfile::BsfFormat::W32);
    else
        ld_skip_input(load.file, bytes);
    return on_chip;
}

std::uint32_t read_word(File& file)
{
    return load_le32(ldc_read_block(file, kBytesPerWord), 0);
}

// Tells whether any record belongs on the chip.
bool load_init_table(CoffLoad& load, std::uint32_t table_words)
{
    bool on_chip = false;
    for (std::uint32_t left = table_words - kTableEndWords; left != 0;) {
        require(left > kRecordHeadWords, LD_E_CINIT);
        const std::uint32_t words = read_word(load.file);
        const WordAddress address(read_word(load.file));
        left -= kRecordHeadWords;
        require(words <= left, LD_E_CINIT);
        left -= words;
        if (words != 0 && load_piece(load, address, words))
            on_chip = true;
    }
    require(read_word(load.file) == 0, LD_E_CINIT);
    return on_chip;
}

void load_section(CoffLoad& load, const CoffSectionHeader& section)
{
    ++load.valid_sections;
    require(load.file.seek({section.data_offset.value}), LD_E_FILE_READ);
    if (ldc_is_init_table(section) ? load_init_table(load, section.size)
                                   : load_piece(load, section.load_address, section.size))
        ++load.on_chip_sections;
}

std::string load_coff(K3xLoaderBoard& board, LoadSession& session)
{
    CoffInput input = ldc_read_coff(session.options.file_name);
    const std::string shown_name = to_upper(session.options.file_name);
    if (session.options.list_only) {
        ldc_print_directory(input, shown_name);
        return {};
    }

    ld_take_board(session);
    CoffLoad load{board, session, input.file};
    for (std::size_t index = 0; index < input.sections.size(); ++index) {
        print("\rsection #%li ...    ", index + 1);
        if (ldc_is_loadable(input.sections[index]))
            load_section(load, input.sections[index]);
    }
    ld_release_board(session);

    return pc_format("COFF file: %s\nformat   : %s\n", shown_name, ldc_format_name(input)) +
           pc_format("sections : %u  (valid sections: %u; DSP on-chip sections: %u)\n", input.sections.size(),
                     load.valid_sections, load.on_chip_sections) +
           ld_mode_line(session.options) + ld_dsp_state_line(session) + board.report(session.window);
}

} // namespace

int ldc_main(Bus& bus, const Arguments& arguments)
{
    K3xLoaderBoard board(bus);
    const FileKind coff = {
        .extension = ".OUT",
        .option_rules = {{"-d", LoadOption::Directory, {}, {}}},
        .option_usage = kDirectoryUsage,
        .error_text = ldc_error_text,
        .name_counts_as_option = true,
    };
    return ld_run(kTexts, coff, board, arguments, [&board](LoadSession& session) { return load_coff(board, session); });
}

} // namespace kaldran::loaders
