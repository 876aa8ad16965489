/*
 * Runs a loader from banner to exit value. ld_run parses the arguments, hands a LoadSession to the
 * loader's own procedure and prints the report it returns. Failures below it arrive as exceptions
 * and end in end_in_failure, which uses the session to see whether the board must be abandoned.
 * The remaining functions serve the load procedures: they open and skip input and word two lines
 * of the report.
 */
#include "loaders/frame.h"

#include "boards/tool/messages.h"
#include "loaders/load_status.h"
#include "platform/screen.h"

#include <new>

namespace kaldran::loaders {
namespace {

constexpr int kExitLoaded = 0;
constexpr int kExitFailed = 1;

// The three "%s" are, in order, the loader's name, the file extension and the processor.
constexpr std::string_view kModeUsage =
    "usage:  %s in_file[%s] [option1] [option2] ...\n\n"
    "loading mode and %s DSP control options:\n"
    "   -lr  (*) - use DSP reset control, load all DSP memory areas (default)\n"
    "   -lg      - use SB  GLOCK mode     (cannot load DSP on-chip memory)\n"
    "   -ll      - use SB  LOCK mode      (cannot load DSP on-chip memory)\n"
    "   -ln      - use normal SB access   (cannot load DSP on-chip memory)\n"
    "   -xi      - do not load the DSP on-chip memory (valid with -lr option only)\n"
    "   -cr0     - set DSP to the 'RUN' state on exit\n";

constexpr std::string_view kInterfaceUsage = "\nISA I/F parameters options:\n"
                                             "   -imXXXXX - set memory base address for ISA-bus Memory I/F (SMP) to\n"
                                             "              XXXXX (default=-imD8000)\n"
                                             "   -im0     - switch off ISA-bus Memory I/F on exit\n"
                                             "   -ipXXX   - set I/O base address for ISA-bus I/O I/F to XXX\n"
                                             "              (default=-ip350)\n";

// By LoadMode.
constexpr std::string_view kModeTexts[] = {
    "using DSP RESET",
    "using SB GLOCK (not loading DSP on-chip memory)",
    "using SB LOCK (not loading DSP on-chip memory)",
    "normal SB access (not loading DSP on-chip memory)",
};

// By CONTROL's two low bits.
constexpr std::string_view kDspStates[] = {"RESET", "RUN", "controlled by EMUCTL-30", "RESET"};

void ld_usage(const LoaderTexts& texts, const FileKind& kind)
{
    print(kModeUsage, texts.name, kind.extension, texts.processor);
    put_text(kind.option_usage);
    // A true answer ends the usage here, without the interface options.
    if (boards::ld_page_pause(0))
        return;
    put_text(kInterfaceUsage);
    print(texts.usage_end, texts.name);
}

// Leaves the board first, if the load has touched it, and prints afterwards. The board is asked
// for the text before the file kind, because it may return nothing while the kind always gives a
// string.
int end_in_failure(LoadSession& session, const FileKind& kind, int status)
{
    if (session.board_touched)
        ld_abandon_board(session);
    boards::tool_clear_line();
    print("%s\n", session.board.error_line(status).value_or(kind.error_text(status)));
    if (session.board_touched)
        put_text("       DSP is put to the RESET state\n");
    put_text("\n");
    return kExitFailed;
}

} // namespace

int ld_run(const LoaderTexts& texts, const FileKind& kind, LoaderBoard& board, const Arguments& arguments,
           const LoadProcedure& load)
{
    put_text(boards::tool_banner(texts.title, texts.version));
    // Declared outside the try block so that the handlers still see board_touched as the load left
    // it.
    LoadSession session{board};
    try {
        const std::optional<LoadOptions> options = ld_parse_arguments(arguments, kind, board.option_rules());
        if (!options) {
            ld_usage(texts, kind);
            return kExitFailed;
        }
        session.options = *options;
        // The report is printed only once the whole load has returned, so a failed load shows none
        // of it.
        const std::string report = load(session);
        boards::tool_clear_line();
        put_text(report);
        return kExitLoaded;
    } catch (const LoadFailure& failure) {
        return end_in_failure(session, kind, failure.status);
    } catch (const std::bad_alloc&) {
        return end_in_failure(session, kind, LD_E_MEMORY);
    }
}

// Both limits are inclusive. A file that cannot be opened is reported as not found, apart from one
// of the wrong length.
File ld_open_input(const std::string& name, std::uint64_t shortest, std::uint64_t longest)
{
    std::optional<File> file = File::open(name);
    if (!file)
        throw LoadFailure{LD_E_FILE_NOT_FOUND};
    require(file->size() >= shortest && file->size() <= longest, LD_E_FILE_LENGTH);
    return std::move(*file);
}

void ld_skip_input(File& file, std::uint32_t count)
{
    // The count is relative to the current position, and a refused seek is reported as a read
    // error.
    require(file.seek(file.position() + count), LD_E_FILE_READ);
}

std::string ld_mode_line(const LoadOptions& options)
{
    // Used in reset mode only, as the texts of the other modes already say that on-chip memory is
    // left out.
    const std::string_view areas =
        options.skip_on_chip ? "  (excluding DSP on-chip memory)" : "  (all DSP memory areas)";
    return pc_format("load mode: %s%s\n", kModeTexts[options.mode], options.mode == LOAD_RESET ? areas : "");
}

// With run_at_exit the answer is fixed and no port is read. Otherwise the control port is read
// now, and the board's mask must leave a value from 0 to 3, as kDspStates has four entries: 1
// gives "RUN".
std::string ld_dsp_state_line(const LoadSession& session)
{
    if (session.options.run_at_exit)
        return "DSP state: RUN\n";
    const LoaderBoard& board = session.board;
    return pc_format("DSP state: <unchanged> %s\n",
                     kDspStates[board.host().in8(PORT_CONTROL) & board.reset_bits().shown]);
}

} // namespace kaldran::loaders
