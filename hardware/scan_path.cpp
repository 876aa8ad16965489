#include "hardware/scan_path.h"

#include <algorithm>

namespace kaldran {
namespace {

constexpr SiliconRevision kRevisions[] = {
    {SiliconId::Qdsp30Pg7, DspFamily::Qdsp30, 0x280000}, {SiliconId::Qdsp30Pg4, DspFamily::Qdsp30, 0x200000},
    {SiliconId::Qdsp30Pg5, DspFamily::Qdsp30, 0x100000}, {SiliconId::Qdsp31Pg6, DspFamily::Qdsp31, 0x1C0000},
    {SiliconId::Qdsp31Pg1, DspFamily::Qdsp31, 0x180000}, {SiliconId::Qdsp31Pg4, DspFamily::Qdsp31, 0x040000},
    {SiliconId::Qdsp32Pg1, DspFamily::Qdsp32, 0x300000}, {SiliconId::Qdsp32Pg2, DspFamily::Qdsp32, 0x080000},
};

} // namespace

std::span<const SiliconRevision> silicon_revisions()
{
    return kRevisions;
}

const SiliconRevision* find_silicon(SiliconId id)
{
    const auto* row = std::ranges::find(kRevisions, id, &SiliconRevision::id);
    return row == std::end(kRevisions) ? nullptr : row;
}

} // namespace kaldran
