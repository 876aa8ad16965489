// Marking, enabling, disabling and unmarking areas, one at a time or in bulk, with the data view kept in step. A
// refusal has been reported, except that of marking an area twice.
#pragma once

#include "debugger/views/profiler/selection.h"

#include <optional>

namespace kaldran::debugger {

// Where an area lies. The code of a C line may have a second stretch.
struct AreaPlace {
    CodeRange range;
    std::optional<CodeRange> piece = std::nullopt;
};

// True when an area, or the view's filter, has changed. The PROFILE window is left to the caller, here and below.
bool prof_apply_levels(ProfOperation operation, const AreaSelection& selection);

// Areas may nest, but not cross.
bool prof_area_create(CodeLevel level, AreaFlags kind, AreaPlace place);

// Any operation but marking; true when it had an effect.
bool prof_area_op(ProfOperation operation, ProfileArea& area);

} // namespace kaldran::debugger
