// The loaders' options.
#pragma once

#include "boards/tool/options.h"
#include "hardware/board_registers.h"
#include "platform/bus.h"

#include <optional>
#include <string>

namespace kaldran::loaders {

// How the DSP is kept out of the way during the load.
enum LoadMode : std::uint8_t { LOAD_RESET, LOAD_GLOCK, LOAD_LOCK, LOAD_NORMAL };

enum SbCycle : std::uint8_t { SB_CYCLE_8, SB_CYCLE_16, SB_CYCLE_32 };

// Each can be given once.
enum class LoadOption { Mode, SkipOnChip, Run, Cycle, Directory, StateFolder, WindowOff, Window, IoBase };

using LoadRules = boards::OptionRules<LoadOption>;

struct LoadOptions {
    std::string file_name; // as it was typed, with the default extension
    LoadMode mode = LOAD_RESET;
    std::optional<SbCycle> cycle; // none: CONTROL keeps the format that it has
    bool skip_on_chip = false;
    bool run_at_exit = false;
    bool list_only = false;
    bool window_off_at_exit = false;
    std::optional<std::uint16_t> smp_segment;
    Port io_base = kDefaultIoBase;

    // On-chip memory is written by the DSP itself, which takes control of its reset.
    bool loads_on_chip() const { return mode == LOAD_RESET && !skip_on_chip; }
};

// What goes with the kind of file that a loader takes.
struct FileKind {
    std::string_view extension;
    LoadRules option_rules;
    std::string_view option_usage;
    std::string (*error_text)(int status);
    bool name_counts_as_option = false; // a file's name that reads like an option is taken as that option too
};

// Reads "in_file [option] ...", with the options of every loader, of the kind of file and of the board. Nothing when
// the usage is to be shown.
std::optional<LoadOptions> ld_parse_arguments(std::span<const std::string> words, const FileKind& kind,
                                              const LoadRules& board_rules);

} // namespace kaldran::loaders
