#include "debugger/shell/console/windows/key_injection.h"

#include "debugger/shell/console/windows/input_queues.h"
#include "platform/allocation.h"
#include "platform/desktop/modules.h"

#include <mutex>
#include <utility>
#include <vector>

namespace kaldran::debugger {
namespace {

constexpr std::string_view kLibraryName = "VELDRIN.DLL";
constexpr const char* kEntryName = "_VLDNCOMINITTRGPUTKEY";

using Entry = void (*)(void (*put_key)(Key key));

Entry entry = nullptr;

struct EarlyKeys {
    std::mutex mutex;
    std::vector<Key> held;
    bool released = false;
} early;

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
    const std::scoped_lock lock(early.mutex);
    // On the DLL's thread a lack of memory must not start the heap's recovery, which ends the program: the key is
    // dropped, as the queue drops it.
    if (early.released)
        con_keyq_put(key);
    else
        static_cast<void>(try_allocating([&] { early.held.push_back(key); }));
}

void con_release_injected_keys()
{
    const std::scoped_lock lock(early.mutex);
    early.released = true;
    for (const Key key : std::exchange(early.held, {}))
        con_keyq_put(key);
}

} // namespace kaldran::debugger
