// Takes the place of sdl_window.cpp in a build without SDL2.
#include "platform/window/host_window.h"

namespace kaldran {

std::unique_ptr<HostWindow> open_host_window(const WindowOptions& /*options*/)
{
    return nullptr;
}

} // namespace kaldran
