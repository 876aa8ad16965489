/*
 * Finds the program's own path, and loads shared objects from its folder with dlopen and dlsym.
 */
#include "platform/desktop/modules.h"

#include "platform/file_names.h"
#include "platform/program.h"

#include <dlfcn.h>

namespace kaldran::desktop {

std::string GetModuleFileName()
{
    return program_path();
}

Library* LoadLibrary(std::string_view name)
{
    const std::optional<std::string> path = host_path(join_path(program_folder(), name));
    // RTLD_NOW makes a library with unresolved functions fail here, not at a later call.
    return path ? static_cast<Library*>(dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL)) : nullptr;
}

void* GetProcAddress(Library* library, const char* name)
{
    return dlsym(library, name);
}

} // namespace kaldran::desktop
