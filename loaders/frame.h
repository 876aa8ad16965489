// What every loader does around its load: banner, usage, options, and the report or the error.
#pragma once

#include "loaders/session.h"
#include "platform/files.h"
#include "platform/program.h"

#include <functional>

namespace kaldran::loaders {

// How a loader presents itself.
struct LoaderTexts {
    std::string_view name; // "KLOAD3"
    std::string_view title;
    std::string_view version;
    std::string_view processor;
    std::string_view usage_end; // after the lines on -im and -ip; "%s" is the name
};

// Reads the file and drives the board. It returns the report, and throws LoadFailure.
using LoadProcedure = std::function<std::string(LoadSession&)>;

// A whole run. The exit value is 0, or 1 after the usage or an error.
int ld_run(const LoaderTexts& texts, const FileKind& kind, LoaderBoard& board, const Arguments& arguments,
           const LoadProcedure& load);

// Opens a file whose length must lie between the two.
File ld_open_input(const std::string& name, std::uint64_t shortest, std::uint64_t longest);

// Passes over the file's next bytes.
void ld_skip_input(File& file, std::uint32_t count);

// Lines of the report.
std::string ld_mode_line(const LoadOptions& options);
std::string ld_dsp_state_line(const LoadSession& session);

} // namespace kaldran::loaders
