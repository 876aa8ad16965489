// The window that stands for the graphics screen. It is brought up to date, and its keys are put into the BIOS keyboard
// buffer, whenever the program looks or waits for a key. Ctrl-C there is the terminal's Ctrl-C. Closing it types Esc,
// and the picture stays unseen until the next mode is set.
#pragma once

#include "platform/window/host_window.h"

#include <functional>
#include <vector>

namespace kaldran::graphics {

struct Frame {
    PixelSize size;
    std::vector<Rgb> pixels;
};

class Display {
public:
    Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ~Display() { close(); }

    // Shows what `render` gives from now on. The first time that no window opens, the error stream is told.
    void open(std::function<Frame()> render);
    void close();

    void picture_changed() { out_of_date_ = true; }

    // Shows a changed picture now, for a program that is about to look for no key for a while.
    void refresh();

    // A test puts its own here.
    std::function<std::unique_ptr<HostWindow>(const WindowOptions&)> open_window = open_host_window;

private:
    void attend();
    void deliver_keys();

    std::unique_ptr<HostWindow> window_;
    std::function<Frame()> render_;
    std::chrono::steady_clock::time_point next_frame_;
    bool out_of_date_ = false;
    bool warned_ = false;
};

} // namespace kaldran::graphics
