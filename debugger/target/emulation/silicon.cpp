// Finding out which processor is on the scan path, resetting it, and naming it.
#include "debugger/target/emulation/handlers.h"
#include "debugger/target/emulation/scan_operations.h"
#include "debugger/target/emulation/work_area.h"
#include "platform/format.h"

#include <algorithm>
#include <string_view>

namespace kaldran::debugger {
namespace {

struct SiliconText {
    SiliconId id;
    std::string_view text;
};

constexpr SiliconText kSiliconTexts[] = {
    {SiliconId::Qdsp30Pg1, "QDSP30 Silicon Revision (PG) 1 or 2"},
    {SiliconId::Qdsp30Pg4, "QDSP30 Silicon Revision (PG) 4"},
    {SiliconId::Qdsp30Pg5, "QDSP30 Silicon Revision (PG) 5"},
    {SiliconId::Qdsp30Pg7, "QDSP30 Silicon Revision (PG) 7"},
    {SiliconId::Qdsp31Pg1, "QDSP31 Silicon Revision (PG) 1 or 2"},
    {SiliconId::Qdsp31Pg4, "QDSP31 Silicon Revision (PG) 4 or 5"},
    {SiliconId::Qdsp31Pg6, "QDSP31 Silicon Revision (PG) 6"},
    {SiliconId::Qdsp32Pg1, "QDSP32 Silicon Revision (PG) 1"},
    {SiliconId::Qdsp32Pg2, "QDSP32 Silicon Revision (PG) 2"},
};

// The ids that the layer knows when it is built without the QDSP32.
constexpr SiliconId kLastEarlySilicon = SiliconId::Qdsp31Pg4;

// The data path that resets a processor: "resvct.002" for the QDSP30, "resvct.004" for the QDSP31 and "resvct.006" for
// the QDSP32. All three are zeros.
using ResetImage = std::array<std::uint16_t, 123>;

constexpr std::uint32_t kImageAreaWords = 256;

// The second bit from the top of the family's control path.
std::uint32_t probe_bit(DspFamily family)
{
    return 1U << (scan_family(family).control_path_bits - 2);
}

bool send_probe(EmuState& emu, DspFamily family)
{
    return emu_download_word(emu, probe_bit(family), kProbeOut) &&
           emu_scan_in_sel(emu, scan_family(family).control_path_bits, kProbeOut, kControlPath);
}

// A probe comes back only through a control path of the very length that it was shifted with.
std::optional<bool> probe_comes_back(EmuState& emu, DspFamily family)
{
    if (!send_probe(emu, family) ||
        !emu_scan_out_sel(emu, scan_family(family).control_path_bits, kProbeBack, kControlPath))
        return std::nullopt;
    const auto answer = emu_upload_word(emu, kProbeBack);
    return answer ? std::optional((*answer & probe_bit(family)) != 0) : std::nullopt;
}

// Leaves the processor ready to give its revision word.
std::optional<DspFamily> find_family(EmuState& emu)
{
    for (const DspFamily family : {DspFamily::Qdsp32, DspFamily::Qdsp31}) {
        if (family == DspFamily::Qdsp32 && !emu.knows_qdsp32)
            continue;
        const auto found = probe_comes_back(emu, family);
        if (!found)
            return std::nullopt;
        if (*found)
            return family == DspFamily::Qdsp31 || send_probe(emu, family) ? std::optional(family) : std::nullopt;
    }
    return send_probe(emu, DspFamily::Qdsp30) ? std::optional(DspFamily::Qdsp30) : std::nullopt;
}

SiliconId silicon_of(const EmuState& emu, DspFamily family, std::uint32_t revision_word)
{
    for (const SiliconRevision& row : silicon_revisions()) {
        const bool known = emu.knows_qdsp32 || row.id <= kLastEarlySilicon;
        if (known && row.family == family && (revision_word & row.signature) == row.signature)
            return row.id;
    }
    return SiliconId::Unidentified;
}

// The image is given the control bit that asks for the reset, which one clock then carries out.
bool emu_load_reset_image(EmuState& emu)
{
    if (emu.silicon == SiliconId::Qdsp30Pg1)
        return emu_set_error(emu, TargetErrorCode::InvalidRevision, TGT_ERRC_FATAL);
    ResetImage image{};
    return emu_fill_area(emu, 0, kImageAreaWords, kInjectionImage) &&
           emu_download_halves(emu, image, kInjectionImage) &&
           emu_scatter(emu, kAddressEntries - kResetEntries, {kInjectionVector, kVectorTable + kResetEntries},
                       {kInjectionImage, kInjectionTable + kResetEntries}) &&
           emu_shift_image_in(emu, kInjectionImage, kRevisionPath) && emu_go_cycles(emu, 1, kDataPath);
}

std::string silicon_text(SiliconId id)
{
    const auto* row = std::ranges::find(kSiliconTexts, id, &SiliconText::id);
    if (row != std::end(kSiliconTexts))
        return std::string(row->text);
    return pc_format("%s%d", "QDSP3x Silicon ID ", static_cast<int>(id) - 1);
}

} // namespace

bool emu_identify_silicon(EmuState& emu)
{
    emu.silicon = SiliconId::Unidentified;
    const auto family = find_family(emu);
    if (!family)
        return false;
    const std::uint16_t revision_bits = scan_family(*family).revision_bits;
    if (!emu_scan_out(emu, revision_bits, kProbeBack, kRevisionPath))
        return false;
    const auto revision_word = emu_upload_word(emu, kProbeBack);
    if (!revision_word)
        return false;

    emu.silicon = silicon_of(emu, *family, *revision_word);
    if (emu.silicon == SiliconId::Unidentified)
        return emu_set_error(emu, TargetErrorCode::InvalidRevision, TGT_ERRC_FATAL);
    emu.family = *family;
    return emu_scan_in(emu, revision_bits, kProbeBack, kDataPath) && emu_load_control_word(emu);
}

bool emu_reset(EmuState& emu, EmuCode /*code*/, TargetRequest& /*request*/)
{
    emu.cycle_count = 0;
    emu.pc_moved_back = false;
    const bool halted = emu_init_controller(emu) && emu_read_state(emu, kDataPath) && emu_read_status(emu);
    if (!halted || !emu_identify_silicon(emu) || !emu_load_scan_tables(emu) || !emu_load_reset_image(emu) ||
        !emu_pin_setup(emu))
        return false;
    emu.run_state = EmuRunState::Halted;
    return true;
}

bool emu_revision(EmuState& emu, EmuCode /*code*/, TargetRequest& request)
{
    if (request.revision == nullptr)
        return emu_set_error(emu, TargetErrorCode::NotCommunicating, TGT_ERRC_CONNECT);
    *request.revision = {.silicon_id = emu.silicon,
                         .controller_revision = emu.controller_revision,
                         .silicon_text = silicon_text(emu.silicon),
                         .revision_text = pc_format("%s%d", "QUODB Revision ", emu.controller_revision)};
    return true;
}

} // namespace kaldran::debugger
