/*
 * Fits the KALDRAN-30 to the loaders' board interface. The options may name a state folder, open
 * takes the SMP window from the board and the configuration from a file in that folder, and probe
 * tests whether the board is there. All of them share state_, whose I/O base is set by open, so
 * open comes before any port access.
 */
#include "loaders/k30_board.h"

#include "boards/access/k30_config.h"
#include "boards/access/k30_state_files.h"
#include "loaders/error_texts.h"
#include "loaders/load_status.h"
#include "platform/format.h"

namespace kaldran::loaders {
namespace {

constexpr std::string_view kFolderOption = "-icf";
constexpr std::size_t kLongestOption = 128;

struct MapperProbe {
    std::uint16_t written;
    std::uint16_t compared_bits;
};

// The first two probes compare the low 11 bits only, the last one all 16. If 0x935A reads back as
// 0x135A, the difference is 0x8000, which 0x07FF masks out, so it passes.
constexpr MapperProbe kMapperProbes[] = {{0x935A, 0x07FF}, {0x2DE6, 0x07FF}, {0x0000, 0xFFFF}};

// The board is known by a page mapper that keeps what it is given.
bool page_mapper_answers(const boards::HostInterface& host)
{
    // Kept so that the mapper gets its page back whatever the probes find.
    const std::uint16_t page = host.in16(PORT_SBPM0);
    const bool answers = std::ranges::all_of(kMapperProbes, [&host](MapperProbe probe) {
        host.out16(PORT_SBPM0, probe.written);
        return ((host.in16(PORT_SBPM0) ^ probe.written) & probe.compared_bits) == 0;
    });
    host.out16(PORT_SBPM0, page);
    return answers;
}

} // namespace

K30LoaderBoard::K30LoaderBoard(Bus& bus, const K30Revision& revision, std::string_view layer_prefix)
    : state_{{bus}, revision}, layer_prefix_(layer_prefix)
{
}

LoadRules K30LoaderBoard::option_rules()
{
    return {
        {std::string(kFolderOption),
         LoadOption::StateFolder,
         boards::text_value(kLongestOption - kFolderOption.size(), state_folder_),
         {}},
        {"-im", LoadOption::Window, boards::k30_smp_segment_value(), {}},
        {"-ip", LoadOption::IoBase, boards::io_base_value(kK30IoBases), {}},
    };
}

std::optional<std::string> K30LoaderBoard::error_line(int status) const
{
    return ld_board_error_line(status, "KALDRAN-30", layer_prefix_);
}

void K30LoaderBoard::open(Port io_base)
{
    // Set first, because the window is read through it.
    state_.io_base = io_base;
    require(k30_read_smp_window(state_));
    const std::string folder = state_folder_.empty() ? boards::k30_default_state_folder() : state_folder_;
    require(k30_load_config(state_, boards::k30_ic_file(folder, io_base)));
}

void K30LoaderBoard::probe()
{
    require(page_mapper_answers(state_), LD_E_BOARD_NOT_FOUND);
}

boards::BoardStatus K30LoaderBoard::set_smp_segment(std::uint16_t segment)
{
    // Segment 0 stands for no window and switches the SMP off.
    return segment != 0 ? k30_set_smp_segment(state_, segment) : k30_smp_off(state_);
}

std::string K30LoaderBoard::report(const WindowUse& window) const
{
    return pc_format("ISA I/F  : CNF_ID=#%i (%s)\n           %s", state_.cnf_id, k30_config_text(state_),
                     ld_window_text(window, state_.io_base));
}

} // namespace kaldran::loaders
