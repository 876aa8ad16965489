// An X display of a test's own, worked with real key and mouse events and read back from its pixels.
#pragma once

#include "platform/window/bitmap_font.h"
#include "platform/window/host_window.h"
#include "tests/support/process.h"

namespace kaldran::test {

struct Screenshot {
    PixelSize size;
    std::vector<Rgb> pixels;

    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * size.width + x]; }

    // Reads the cells from the top left on as characters of that font, a line for each row. A cell that shows none of
    // them reads as "?". The lowest pixels of a cell, where a caret may be, are not looked at.
    std::string text(const BitmapFont& font) const;
};

class VirtualDisplay {
public:
    // False when Xvfb is not installed or the kit was built without its window.
    static bool available();

    // From now on the programs of `bench` open their windows here.
    explicit VirtualDisplay(Workbench& bench);
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    // Runs xdotool with these words, and gives what it prints. It throws when that fails.
    std::string xdotool(CommandLine words) const;

    // Waits for a visible window with that title, and gives its number as xdotool takes it.
    std::string find_window(const std::string& title) const;
    PixelSize window_size(const std::string& window) const;

    Screenshot screenshot() const;

private:
    Workbench tools_;
    std::optional<Process> server_;
};

} // namespace kaldran::test
