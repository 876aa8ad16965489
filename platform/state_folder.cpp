#include "platform/state_folder.h"

#include "platform/program.h"

#include <optional>

namespace kaldran {

std::string state_folder()
{
    if (const std::optional<std::string> folder = environment_setting("KALDRAN_STATE"))
        return *folder;
    if (const std::optional<std::string> folder = environment_setting("XDG_STATE_HOME"))
        return *folder + "/kaldran";
    if (const std::optional<std::string> home = environment_setting("HOME"))
        return *home + "/.local/state/kaldran";
    throw FatalError("there is no folder for the machine file: set KALDRAN_STATE or HOME");
}

} // namespace kaldran
