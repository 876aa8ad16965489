/*
 * Turns a status into the line that the user reads. Each function tries its most specific table
 * first: COFF wording before the common one, and a board's own failures before those of its layer.
 * The common lookup ends in a text for unknown statuses, so ld_error_text and ldc_error_text
 * always give a line, while the two board functions return nothing for a status they do not know
 * and leave it to their caller.
 */
#include "loaders/error_texts.h"

#include "boards/tool/messages.h"
#include "loaders/load_status.h"
#include "platform/format.h"

namespace kaldran::loaders {
namespace {

using boards::ErrorText;

// DSPLD_E_WRITE, DSPLD_E_AREA and LD_E_BOARD_NOT_FOUND are absent because the board tables word
// them.
constexpr ErrorText kCommonErrors[] = {
    {DSPLD_E_COMMAND, "invalid loader command"},
    {DSPLD_E_LENGTH, "invalid input data length"},
    {DSPLD_E_START, "start address is out of range"},
    {DSPLD_E_END, "data exceeds the permitted address range"},
    {LD_E_UNEXPECTED_END, "unexpected end of file"},
    {LD_E_OPTION_VALUE, "invalid value of command line option"},
    {LD_E_OPTION_DUPLICATE, "duplicate or ambigious command line options"},
    {LD_E_OPTION, "invalid command line option"},
    {LD_E_FILE_LENGTH, "invalid BSF file length"},
    {LD_E_FILE_READ, "error reading input BSF file"},
    {LD_E_FILE_NOT_FOUND, "input BSF file not found"},
    {LD_E_MEMORY, "out of memory"},
    {LD_E_ADDRESS, "data address is out of range"},
    {LD_E_ADDRESS_RANGE, "section data exceed the permitted address range"},
    {LD_E_SB_AREA, "SB address is outside of valid SB areas"},
    {LD_E_FILE_FORMAT, "invalid BSF file format"},
    {LD_E_SECTION_FORMAT, "invalid BSF section format"},
    {LD_E_SB_ACCESS, "SB access error"},
    {LD_E_HANDSHAKE, "missing DSP handshaking"},
    {LD_E_LOADER_INIT, "invalid loader initialization"},
    {LD_E_SB_RAM, "unable to validate SB RAM area"},
};

// The first two statuses are in kCommonErrors too, with BSF wording. This table must be searched
// first for a COFF file to be named correctly.
constexpr ErrorText kCoffErrors[] = {
    {LD_E_FILE_FORMAT, "invalid COFF file format"},
    {LD_E_SECTION_FORMAT, "invalid COFF section format"},
    {LD_E_CINIT, "invalid COFF CINIT table data"},
    {LD_E_CROSS_AREAS, "invalid DSP address area or cross-areas section"},
};

// In the next two "%s" is the board.
constexpr ErrorText kBoardErrors[] = {
    {DSPLD_E_WRITE, "error writing to the DSP on-chip data"},
    {DSPLD_E_AREA, "address is outside of the DSP on-chip area"},
    {LD_E_BOARD_NOT_FOUND, "%s not found"},
    {boards::CC_E_FILE_READ, "error reading ISA I/F configuration file"},
    {boards::CC_E_IC_FILE_MISSING, "%s ISA I/F configuration file not found"},
    {boards::CC_E_IC_FILE_INVALID, "invalid %s ISA I/F configuration file"},
    {boards::CC_E_CONTROL, "cannot set %s control signals"},
    {boards::CC_E_FLAG_INVALID, "not a %s DSP systems"},
};

// Kept apart from kBoardErrors because here the layer's prefix goes in front of the board's name,
// as in ">> KALDRAN-32L hardware error".
constexpr ErrorText kLayerErrors[] = {
    {boards::BRD_E_NO_CONFIG, "%s ISA I/F configuration not set"},
    {boards::BRD_E_SMP_OFF, "%s ISA SMP I/F is OFF"},
    {boards::BRD_E_HARDWARE, "%s hardware error"},
};

constexpr ErrorText kK3xErrors[] = {
    {DSPLD_E_WRITE, "error writing to DSP on-chip data"},
    {DSPLD_E_AREA, "address is outside of DSP on-chip areas"},
};

// The sign of the status picks the opening, since the DSP-side results are positive and the host's
// own are negative: 11 gives "DSP loader error: invalid input data length", and -2013 gives
// "error: input BSF file not found".
std::optional<std::string> line_from(std::span<const ErrorText> table, int status, std::string_view subject = {})
{
    const std::optional<std::string> text = boards::tool_error_text(table, status, subject);
    if (!text)
        return std::nullopt;
    return (status > 0 ? "DSP loader error: " : "error: ") + *text;
}

} // namespace

std::string ld_error_text(int status)
{
    // Handled before the tables because this line takes no "error: " in front.
    if (status == LD_E_USER_TERMINATED)
        return "user terminated";
    return line_from(kCommonErrors, status).value_or(pc_format(boards::kUnknownErrorFormat, status));
}

std::string ldc_error_text(int status)
{
    // A status without COFF wording falls through to the common table, and from there to the
    // unknown error text.
    return line_from(kCoffErrors, status).value_or(ld_error_text(status));
}

std::optional<std::string> ld_board_error_line(int status, std::string_view board_name, std::string_view layer_prefix)
{
    // Only the bare board name goes in here; the prefix is joined to it for the second lookup.
    if (std::optional<std::string> line = line_from(kBoardErrors, status, board_name))
        return line;
    return line_from(kLayerErrors, status, pc_format("%s%s", layer_prefix, board_name));
}

std::optional<std::string> ld3_board_error_line(int status)
{
    // The API's own statuses keep the API's text as it is, without the opening that line_from
    // adds.
    if (boards::k3x_is_status(status))
        return boards::k3x_status_text(status);
    return line_from(kK3xErrors, status);
}

} // namespace kaldran::loaders
