// The processor's registers as they lie in its data path.
#pragma once

#include "hardware/scan_path.h"
#include "simulator/processor/state.h"
#include "simulator/scan_controller_state.h"

#include <cstdint>

namespace kaldran::sim {

// The first control bit is clear and the others are set, so that the image does nothing when it is shifted back in.
ScanImage capture_data_path(const ScanFamily& family, const ProcessorState& dsp, std::uint32_t instruction);

// What the control bits of an image ask for.
enum class ImageOrder : std::uint8_t { None, Execute, Reset };

// Register bits that the path does not hold keep their values.
ImageOrder load_data_path(const ScanFamily& family, const ScanImage& image, ProcessorState& dsp,
                          std::uint32_t& instruction);

} // namespace kaldran::sim
