// The program's own file, and the shared objects that lie beside it.
#pragma once

#include <string>
#include <string_view>

namespace kaldran::desktop {

std::string GetModuleFileName();

struct Library;

// Looks in the program's folder and nowhere else, so that no folder which a user happens to work in can supply code.
// Null when the library is missing or cannot be loaded. It stays loaded until the program ends.
Library* LoadLibrary(std::string_view name);

// Null when the library has no such export.
void* GetProcAddress(Library* library, const char* name);

} // namespace kaldran::desktop
