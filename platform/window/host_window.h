// A resizable window on the host's display that shows a buffer of pixels.
#pragma once

#include "platform/window/window_events.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kaldran {

// 00RRGGBBh.
using Rgb = std::uint32_t;

constexpr Rgb make_rgb(unsigned red, unsigned green, unsigned blue)
{
    return red << 16 | green << 8 | blue;
}

// A square picture in two colours: a text for each row, with "#" for ink.
struct WindowIcon {
    std::span<const std::string_view> rows = {};
    Rgb ink = 0;
    Rgb paper = 0;
};

struct WindowOptions {
    std::string title;
    PixelSize size;              // of the inside
    bool at_top_left = false;    // of the screen; otherwise where the desktop puts it
    bool stretch_pixels = false; // over the whole inside; otherwise they lie one to one in its top-left corner
    bool hidden = false;         // until it first shows something
    WindowIcon icon = {};
};

class HostWindow {
public:
    virtual ~HostWindow() = default;

    // Shows `pixels`, row by row. The window keeps a copy and repaints itself from that.
    virtual void show(std::span<const Rgb> pixels, PixelSize size) = 0;

    // The same, when nothing but `count` rows from `first` on differs from what it shows.
    virtual void show_rows(std::span<const Rgb> pixels, PixelSize size, int /*first*/, int /*count*/)
    {
        show(pixels, size);
    }

    // Asks for a new size of the inside, which the desktop may refuse. No ResizeEvent reports that size.
    virtual void set_size(PixelSize size) = 0;

    // The oldest event, for which it sleeps at most `patience`; a signal does not end the sleep. Even without patience
    // this takes a system call, so a busy loop asks only every few milliseconds.
    virtual std::optional<WindowEvent> next_event(std::chrono::milliseconds patience) = 0;
};

// Null, and at once, when there is no display or the kit was built without SDL2. A program has one window at a time.
std::unique_ptr<HostWindow> open_host_window(const WindowOptions& options);

} // namespace kaldran
