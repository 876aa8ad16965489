// Where the window appears and its input comes from: a window on the host's display, or else the standard streams.
#pragma once

#include "platform/desktop/text_page.h"

#include <chrono>
#include <memory>

namespace kaldran::desktop {

class Display {
public:
    virtual ~Display() = default;

    // The sizes of the "Terminal" face, and the font for a program that chooses none.
    virtual std::span<const BitmapFont> terminal_fonts() const = 0;
    virtual const BitmapFont& stock_font() const = 0;

    // From now on it keeps up with the page, whenever it is asked for an event.
    virtual void show(const TextPage& page) = 0;

    // The size that the program wants, whatever the user has made of the window.
    virtual void set_size(PixelSize size) = 0;

    // The oldest event. It sleeps for at most `patience`, and may give up sooner. Without patience it is cheap enough
    // for a busy loop.
    virtual std::optional<WindowEvent> next_event(std::chrono::milliseconds patience) = 0;

    virtual bool has_mouse() const { return true; }

    // The keys are the bytes of a pipe or a file.
    virtual bool keys_are_piped() const { return false; }

    // No event can come any more.
    virtual bool input_ended() const { return false; }
};

// `fonts` is not empty.
std::unique_ptr<Display> make_pixel_display(std::unique_ptr<HostWindow> window, std::vector<BitmapFont> fonts);

// Shows nothing when standard output is not a terminal.
std::unique_ptr<Display> make_terminal_display();

} // namespace kaldran::desktop
