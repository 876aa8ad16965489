/*
 * Runs a private Xvfb server, drives it with xdotool and reads its screen straight from the frame
 * buffer file. The server and the tools share one scratch workbench, which holds both the file
 * with the display number and the screen. The constructor must learn that number before anything
 * else can connect, and it hands it to the caller's bench through the environment. Screenshots
 * become text by comparing the shape of each cell with the shapes of a font's characters.
 */
#include "tests/support/display/virtual_display.h"

#include "platform/text.h"

#include <csignal>
#include <cstring>
#include <map>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace kaldran::test {
namespace {

constexpr int kCaretHeight = 2;

// The server keeps its screen in an XWD file: big-endian header fields, a colour table and the pixels.
enum XwdField { kHeaderSize = 0, kWidth = 4, kHeight = 5, kColourCount = 19 };
constexpr std::size_t kXwdColourSize = 12;

std::uint32_t xwd_field(const Bytes& file, XwdField field)
{
    std::uint32_t value = 0;
    // Fields are numbered in words of four bytes: the width, field 4, is bytes 16 to 19, and 00 00
    // 04 B0 there reads as 1200. A file that is too short throws.
    for (std::size_t index = 0; index < sizeof value; ++index)
        value = value << 8 | file.at(field * sizeof value + index);
    return value;
}

// Which pixels of a cell differ from its first.
template <typename PixelAt>
std::string shape_of(PixelSize cell, const PixelAt& pixel_at)
{
    std::string shape;
    for (int y = 0; y < cell.height - kCaretHeight; ++y) {
        // Comparing with the cell's own corner instead of a fixed colour makes text read the same
        // in any pair of colours, reversed ones included.
        for (int x = 0; x < cell.width; ++x)
            shape += pixel_at(x, y) == pixel_at(0, 0) ? ' ' : '#';
    }
    return shape;
}

int number_after(const std::string& text, std::string_view label)
{
    return std::stoi(text.substr(text.find(label) + label.size()));
}

} // namespace

std::string Screenshot::text(const BitmapFont& font) const
{
    std::map<std::string, char> characters;
    for (int code = ' '; code < kFontCharacters; ++code) {
        const auto character = static_cast<std::uint8_t>(code);
        // emplace keeps the first character of a shape. The blank comes first, so a cell of a
        // single colour reads as a blank, whatever that colour is.
        characters.emplace(shape_of(font.cell, [&](int x, int y) { return font.has_ink(character, x, y); }), character);
    }

    std::string text;
    // Only whole cells are read: with cells 16 pixels high, a height of 1000 gives 62 rows and
    // leaves 8 pixels out.
    for (int top = 0; top + font.cell.height <= size.height; top += font.cell.height) {
        for (int left = 0; left + font.cell.width <= size.width; left += font.cell.width) {
            const auto found =
                characters.find(shape_of(font.cell, [&](int x, int y) { return at(left + x, top + y); }));
            text += found == characters.end() ? '?' : found->second;
        }
        // The search stops at the line end of the row before, so only this row's blanks go.
        text.erase(text.find_last_not_of(' ') + 1);
        text += '\n';
    }
    return text;
}

bool VirtualDisplay::available()
{
    return KALDRAN_OPENS_WINDOWS && Workbench().run({"sh", "-c", "command -v Xvfb"}).status == 0;
}

VirtualDisplay::VirtualDisplay(Workbench& bench)
{
    // Becomes the server's standard output, where -displayfd 1 makes it write the display number
    // it picked.
    const int out = open(tools_.write("number", "").c_str(), O_WRONLY | O_CLOEXEC);
    server_.emplace(tools_,
                    CommandLine{"Xvfb", "-displayfd", "1", "-screen", "0", "1200x1000x24", "-fbdir", tools_.path(),
                                "-nolisten", "tcp", "-noreset", "-nocursor"},
                    -1, out, -1);
    close(out);
    // The line end shows that the number is complete; without this check, the "1" of "12" could be
    // taken for all of it.
    if (!wait_until([&] { return tools_.read("number").ends_with('\n'); }))
        throw std::runtime_error("Xvfb did not start");
    tools_.environment["DISPLAY"] = bench.environment["DISPLAY"] = ":" + std::string(trimmed(tools_.read("number")));
    // The window system's libraries keep memory until the program ends.
    bench.environment["LSAN_OPTIONS"] = "detect_leaks=0";
}

// Asked politely, the server removes its socket.
VirtualDisplay::~VirtualDisplay()
{
    server_->signal(SIGTERM);
    server_->wait();
}

std::string VirtualDisplay::xdotool(CommandLine words) const
{
    // The error text below uses words[1], the first word of the caller, so there must be at least
    // one.
    words.insert(words.begin(), "xdotool");
    const Workbench::Result result = tools_.run(words);
    if (result.status != 0)
        throw std::runtime_error("xdotool " + words[1] + " failed: " + result.err);
    return result.out;
}

std::string VirtualDisplay::find_window(const std::string& title) const
{
    std::string window;
    const auto found = [&] {
        // Run directly, because xdotool fails while nothing matches yet and the helper above would
        // throw. The title is used as a regular expression, anchored so that longer titles do not
        // match.
        window = trimmed(tools_.run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}).out);
        return !window.empty();
    };
    if (!wait_until(found))
        throw std::runtime_error("no window called " + title);
    return window;
}

PixelSize VirtualDisplay::window_size(const std::string& window) const
{
    const std::string geometry = xdotool({"getwindowgeometry", "--shell", window});
    return {number_after(geometry, "WIDTH="), number_after(geometry, "HEIGHT=")};
}

Screenshot VirtualDisplay::screenshot() const
{
    const Bytes file = tools_.read_bytes("Xvfb_screen0");
    Screenshot shot{{static_cast<int>(xwd_field(file, kWidth)), static_cast<int>(xwd_field(file, kHeight))}};
    shot.pixels.resize(static_cast<std::size_t>(shot.size.width) * shot.size.height);
    // The pixels follow the header and the colour table: a header of 160 bytes and 256 colours
    // would put them at 160 + 256 * 12 = 3232.
    const std::size_t start = xwd_field(file, kHeaderSize) + xwd_field(file, kColourCount) * kXwdColourSize;
    std::memcpy(shot.pixels.data(), &file.at(start), shot.pixels.size() * sizeof(Rgb));
    // Clears the bits outside the three colours, so that equal colours compare equal.
    for (Rgb& pixel : shot.pixels)
        pixel &= make_rgb(0xFF, 0xFF, 0xFF);
    return shot;
}

} // namespace kaldran::test
