/*
 * Serves two board families with one class, where the differences lie in a K32Family record
 * instead of in code. open reads the device id, which decides whether the board is accepted and
 * which name the report shows. The options, error lines, reset bits and SB areas come straight
 * from the record.
 */
#include "loaders/k32_board.h"

#include "loaders/error_texts.h"
#include "loaders/load_status.h"
#include "platform/format.h"

namespace kaldran::loaders {
namespace {

struct BoardName {
    std::uint8_t device_id;
    std::string_view name;
};

constexpr BoardName kBoards32L[] = {{kDeviceId32L, "KALDRAN-32L"}};
constexpr BoardName kBoards3xZ[] = {{kDeviceId31Z, "KALDRAN-31Z"}, {kDeviceId30Z, "KALDRAN-30Z"}};

// Gives nothing for an id that the family does not list; open and report each decide what that
// means.
std::optional<std::string_view> name_of(std::span<const BoardName> boards, std::uint8_t device_id)
{
    const auto found = std::ranges::find(boards, device_id, &BoardName::device_id);
    return found != boards.end() ? std::optional(found->name) : std::nullopt;
}

} // namespace

struct K32Family {
    std::string_view name;
    std::string_view layer_prefix;
    std::span<const BoardName> members;
    // If true, open fails on an unlisted device id. If false, the load goes on and the report
    // calls the board "unknown".
    bool refuses_strangers;
    int serial_digits; // at least
    std::span<const std::uint16_t> io_bases;
    std::span<const SbArea> sb_areas;
    std::uint8_t reset_bits;
};

// The header declares both records extern, and that gives these constexpr definitions external
// linkage. Without that include they would be local to this file.
constexpr K32Family kFamily32L = {
    .name = "KALDRAN-32L",
    .layer_prefix = ">> ",
    .members = kBoards32L,
    .refuses_strangers = true,
    .serial_digits = 1,
    .io_bases = kK31IoBases,
    .sb_areas = kK32SbAreas,
    .reset_bits = kControlRun,
};

constexpr K32Family kFamily3xZ = {
    .name = "KALDRAN-3xZ",
    .layer_prefix = "K3Z.H>> ",
    .members = kBoards3xZ,
    .refuses_strangers = false,
    .serial_digits = 2,
    .io_bases = kK30IoBases,
    .sb_areas = kK3ZSbAreas,
    .reset_bits = CTL_RESET,
};

LoadRules K32LoaderBoard::option_rules()
{
    return {
        {"-im", LoadOption::Window, boards::segment_value(kSmpSegments), {}},
        {"-ip", LoadOption::IoBase, boards::io_base_value(family_.io_bases), {}},
    };
}

std::optional<std::string> K32LoaderBoard::error_line(int status) const
{
    return ld_board_error_line(status, family_.name, family_.layer_prefix);
}

void K32LoaderBoard::open(Port io_base)
{
    state_.io_base = io_base;
    // The id is kept for the report as well as for the check below, which comes before the window
    // is read.
    id_ = k32_read_device_id(state_).value;
    require(!family_.refuses_strangers || name_of(family_.members, id_.type), LD_E_BOARD_NOT_FOUND);
    require(k32_read_smp_window(state_));
}

ResetBits K32LoaderBoard::reset_bits() const
{
    return {family_.reset_bits, CTL_RESET};
}

std::span<const SbArea> K32LoaderBoard::sb_areas() const
{
    return family_.sb_areas;
}

std::string K32LoaderBoard::report(const WindowUse& window) const
{
    // serial_digits is the least number of hex digits: serial 5 prints as "5" for the KALDRAN-32L
    // and as "05" for the KALDRAN-3xZ.
    return pc_format("target   : %s    s/n: #%.*x\nISA I/F  : %s",
                     name_of(family_.members, id_.type).value_or("unknown"), family_.serial_digits, id_.serial,
                     ld_window_text(window, state_.io_base));
}

} // namespace kaldran::loaders
