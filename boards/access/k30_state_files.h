// The two one-byte files in which the KALDRAN-30's tools keep what the board cannot tell them.
#pragma once

#include "boards/access/k30.h"

#include <string>
#include <string_view>

namespace kaldran::boards {

// "$IC$350.K30": the number of the configuration that the board was given.
struct IcFile {
    std::string name;
};

// "$CR$350.K30": CONTROL as it was before the DSP's reset was handed to the EMUCTL.
struct CrFile {
    std::string name;
};

// The folder of the machine files, with its closing separator: the files belong with the board that they describe.
std::string k30_default_state_folder();

// The file's name follows `folder` directly, so a folder must end with its separator.
IcFile k30_ic_file(std::string_view folder, Port io_base);
CrFile k30_cr_file(std::string_view folder, Port io_base);

// Fills the state's configuration from the file. A board that has lost its configuration is BRD_E_NO_CONFIG, and the
// stale file is deleted. The file's own failures are CC_E_IC_FILE_MISSING, CC_E_FILE_READ and CC_E_IC_FILE_INVALID.
[[nodiscard]] BoardStatus k30_load_config(K30BoardState& board, const IcFile& file);

// Removes the file before a download, so that no failure after it leaves a file that names another configuration. A
// write-protected file is never believed, and stays. A failure is CC_E_FILE_WRITE.
[[nodiscard]] BoardStatus k30_forget_config(const IcFile& file);

// A failure is CC_E_FILE_WRITE, and leaves the old file.
[[nodiscard]] BoardStatus k30_save_config(const K30BoardState& board, const IcFile& file);
[[nodiscard]] BoardStatus k30_save_control(const CrFile& file, std::uint8_t control);

// A failure is CC_E_FILE_READ.
BoardResult<std::uint8_t> k30_saved_control(const CrFile& file);
void k30_forget_control(const CrFile& file);

} // namespace kaldran::boards
