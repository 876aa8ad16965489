#include "platform/state_folder.h"

#include "platform/program.h"

#include <optional>
#include <string_view>

namespace kaldran {
namespace {

std::optional<std::string> setting(std::string_view name)
{
    std::optional<std::string> value = environment_value(name);
    return value && !value->empty() ? value : std::nullopt;
}

} // namespace

std::string state_folder()
{
    if (const std::optional<std::string> folder = setting("KALDRAN_STATE"))
        return *folder;
    if (const std::optional<std::string> folder = setting("XDG_STATE_HOME"))
        return *folder + "/kaldran";
    if (const std::optional<std::string> home = setting("HOME"))
        return *home + "/.local/state/kaldran";
    throw FatalError("there is no folder for the machine file: set KALDRAN_STATE or HOME");
}

} // namespace kaldran
