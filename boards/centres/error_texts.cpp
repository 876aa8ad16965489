/*
 * Turns a status into the one line that the user sees. error_line gives nothing for BRD_OK,
 * searches the program's own table and then the common one, and falls back to a format that shows
 * the number. The public functions choose the board name, the own table and that last format;
 * cc3x_error_text also tries the k3x status texts before any table.
 */
#include "boards/centres/error_texts.h"

#include "boards/tool/messages.h"
#include "platform/format.h"

namespace kaldran::boards {
namespace {

// The board name takes the place of %s, so in KPAN30 BRD_E_HARDWARE reads "error: >> KALDRAN-30
// hardware error".
constexpr ErrorText kCommonErrors[] = {
    {BRD_E_PARAM, ">> invalid parameter value"},
    {BRD_E_SMP_OFF, ">> %s ISA SMP I/F is OFF"},
    {BRD_E_HARDWARE, ">> %s hardware error"},
    {CC_E_OPTION_VALUE, "invalid command line option value"},
    {CC_E_OPTION_DUPLICATE, "duplicate or ambigious command line options"},
    {CC_E_OPTION, "invalid command line option"},
    {CC_E_MEMORY, "out of memory"},
    {CC_E_ADDRESS, "data address is out of range"},
    {CC_E_ADDRESS_RANGE, "data exceed the permitted address range"},
    {CC_E_SB_AREA, "SB address is outside of valid SB areas"},
    {CC_E_SB_ACCESS, "SB access error"},
    {CC_E_NOT_FOUND, "%s not found"},
    {CC_E_CONTROL, "cannot set %s control signals"},
    {CC_E_FLAG_INVALID, "invalid %s flag register"},
    {CC_E_FLAG_READ_ONLY, "read-only %s flag register"},
};

constexpr std::string_view kDownloadFailed = "K30-IC>> cannot set KALDRAN-30 ISA I/F configuration";

constexpr ErrorText kKpan30Errors[] = {
    {BRD_E_NO_CONFIG, ">> KALDRAN-30 ISA I/F configuration not set"},
    {BRD_E_DPRAM_OFF, ">> KALDRAN-30 ISA DPRAM I/F is OFF"},
    {BRD_E_INCOMPATIBLE, ">> incompatible KALDRAN-30 ISA I/F configuration"},
    {ICFG_E_RESET_STATE, kDownloadFailed},
    {ICFG_E_NOT_DONE, kDownloadFailed},
    {ICFG_E_RESET_ERROR, kDownloadFailed},
    {ICFG_E_ECHO, kDownloadFailed},
    {ICFG_E_OTHER, kDownloadFailed},
    {ICFG_E_ABORTED, "K30-IC>> KALDRAN-30 ISA I/F configuring is user aborted"},
    {CC_E_FILE_LENGTH, "invalid file length"},
    {CC_E_FILE_READ, "error reading file"},
    {CC_E_FILE_NOT_FOUND, "file not found"},
    {CC_E_FILE_WRITE, "file writing error"},
    {CC_E_IC_FILE_MISSING, "KALDRAN-30 ISA I/F configuration file not found"},
    {CC_E_IC_FILE_INVALID, "invalid KALDRAN-30 ISA I/F configuration file"},
};

// CC_E_ADDRESS_RANGE is in the common table too; this wording wins because the own table is
// searched first.
constexpr ErrorText kKpan3Errors[] = {
    {CC_E_ADDRESS_RANGE, "data exceeds the permitted address range"},
    {CC_E_FLAG_INCOMPATIBLE, "incompatible KALDRAN-3x flag register"},
};

std::string error_line(int status, std::string_view board_name, std::span<const ErrorText> own_errors,
                       std::string_view unknown_format)
{
    if (status == BRD_OK)
        return {};
    // Stopping at the user's wish is not a failure, so the line goes without the "error: " prefix.
    if (status == CC_E_USER_TERMINATED)
        return "user terminated";
    for (const std::span<const ErrorText> table : {own_errors, std::span<const ErrorText>(kCommonErrors)}) {
        if (const std::optional<std::string> text = tool_error_text(table, status, board_name))
            return "error: " + *text;
    }
    return pc_format(unknown_format, status);
}

} // namespace

std::string cc30_error_text(int status)
{
    return error_line(status, "KALDRAN-30", kKpan30Errors, kUnknownErrorFormat);
}

std::string cc32_error_text(int status)
{
    return error_line(status, "KALDRAN-32L", {}, kInternalErrorFormat);
}

std::string cc3x_error_text(int status)
{
    // K3X_OK is kept out so that success is not given a status text. The other k3x statuses return
    // here, without the prefix that error_line adds.
    if (status != K3X_OK && k3x_is_status(status))
        return k3x_status_text(status);
    return error_line(status, "KALDRAN-3x", kKpan3Errors, kInternalErrorFormat);
}

} // namespace kaldran::boards
