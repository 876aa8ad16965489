/*
 * Keeps a configuration number and a CONTROL value in one-byte files named after the board's I/O
 * base. Loading asks the board first and believes the number only if the board is configured, the
 * file is writable and the byte names a known configuration. Saving replaces the file as a whole.
 */
#include "boards/access/k30_state_files.h"

#include "boards/access/k30_config.h"
#include "platform/file_status.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/state_folder.h"

#include <tuple>

namespace kaldran::boards {
namespace {

BoardResult<std::uint8_t> read_state_byte(std::string_view name)
{
    std::optional<File> file = File::open(name);
    std::uint8_t byte = 0;
    // An empty or longer file is refused as well as an unreadable one.
    if (!file || file->size() != 1 || !file->read({&byte, 1}))
        return CC_E_FILE_READ;
    return byte;
}

BoardStatus write_state_byte(std::string_view name, std::uint8_t byte)
{
    return replace_file(name, {&byte, 1}) ? BRD_OK : CC_E_FILE_WRITE;
}

// The mark is looked at as well, for the superuser may open any file for writing.
bool is_writable(std::string_view name)
{
    constexpr std::int16_t kWritableMode = 0x80;
    const std::optional<DosFileStatus> status = file_status(name);
    return status && (status->mode & kWritableMode) != 0 && File::open(name, "r+b").has_value();
}

// A file that stays does no harm: the board is asked before "$IC$" is believed, and "$CR$" is only read on request.
void discard(std::string_view name)
{
    if (is_writable(name))
        std::ignore = remove_file(name);
}

} // namespace

std::string k30_default_state_folder()
{
    return state_folder() + "/";
}

IcFile k30_ic_file(std::string_view folder, Port io_base)
{
    return {pc_format("%s$IC$%X.K30", folder, io_base)};
}

CrFile k30_cr_file(std::string_view folder, Port io_base)
{
    return {pc_format("%s$CR$%X.K30", folder, io_base)};
}

BoardStatus k30_load_config(K30BoardState& board, const IcFile& file)
{
    // Cleared first, so that every failure below leaves the state without a configuration.
    k30_adopt_config(board, kNoConfig);
    if (const BoardStatus configured = k30_check_configured(board); !ok(configured)) {
        // Only a definite answer that the configuration is gone makes the file stale. A hardware
        // failure says nothing about it, so the file stays.
        if (configured == BRD_E_NO_CONFIG)
            discard(file.name);
        return configured;
    }

    // A write-protected file cannot have followed the last download.
    if (!is_writable(file.name))
        return CC_E_IC_FILE_MISSING;
    const BoardResult<std::uint8_t> number = read_state_byte(file.name);
    if (!ok(number))
        return number.status;
    k30_adopt_config(board, number.value);
    // k30_adopt_config turns an unknown number into kNoConfig, which is what this tests.
    return board.cnf_id != kNoConfig ? BRD_OK : CC_E_IC_FILE_INVALID;
}

BoardStatus k30_forget_config(const IcFile& file)
{
    // A missing or write-protected file gives BRD_OK without any attempt to remove it.
    return !is_writable(file.name) || remove_file(file.name) ? BRD_OK : CC_E_FILE_WRITE;
}

BoardStatus k30_save_config(const K30BoardState& board, const IcFile& file)
{
    // kNoConfig would be stored as 0xFF and come back as 255, so call this with a configuration
    // adopted.
    return write_state_byte(file.name, static_cast<std::uint8_t>(board.cnf_id));
}

BoardStatus k30_save_control(const CrFile& file, std::uint8_t control)
{
    return write_state_byte(file.name, control);
}

BoardResult<std::uint8_t> k30_saved_control(const CrFile& file)
{
    return read_state_byte(file.name);
}

void k30_forget_control(const CrFile& file)
{
    discard(file.name);
}

} // namespace kaldran::boards
