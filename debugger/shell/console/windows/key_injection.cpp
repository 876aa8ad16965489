#include "debugger/shell/console/windows/key_injection.h"

#include "debugger/shell/console/windows/input_queues.h"
#include "platform/desktop/modules.h"

#include <utility>

namespace kaldran::debugger {
namespace {

constexpr std::string_view kLibraryName = "VELDRIN.DLL";
constexpr const char* kEntryName = "_VLDNCOMINITTRGPUTKEY";

using Entry = void (*)(void (*put_key)(Key key));

Entry entry = nullptr;

} // namespace

void con_hook()
{
    if (desktop::Library* library = desktop::LoadLibrary(kLibraryName))
        entry = reinterpret_cast<Entry>(desktop::GetProcAddress(library, kEntryName));
    if (entry)
        entry(con_inject_key);
}

void con_unhook()
{
    if (entry)
        std::exchange(entry, nullptr)(nullptr);
}

void con_inject_key(Key key)
{
    con_keyq_put(key);
}

} // namespace kaldran::debugger
