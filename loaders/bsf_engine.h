// The engine of the five BSF loaders.
#pragma once

#include "loaders/dsp_loader.h"
#include "loaders/frame.h"

namespace kaldran::loaders {

// What a BSF loader has of its own, beside its board.
struct BsfLoader {
    LoaderTexts texts;
    std::span<const std::uint32_t> image; // of the DSP-side loader
    ReadyId ready_id = ReadyId::Qdsp3x;
    SbArea on_chip = kOnChipArea;
};

// A part of a section that lies wholly on the chip or wholly off it.
struct LoadPiece {
    bool on_chip = false;
    ByteAddress start;
    std::uint32_t bytes = 0;

    bool operator==(const LoadPiece&) const = default;
};

// Cuts a section at the two edges of the on-chip area. It must lie inside the DSP's address space.
std::vector<LoadPiece> ld_cut_section(const sectfile::BsfSectionHeader& section, SbArea on_chip);

// A whole run; gives the exit value.
int ld_bsf_main(const BsfLoader& loader, LoaderBoard& board, const Arguments& arguments);

} // namespace kaldran::loaders
