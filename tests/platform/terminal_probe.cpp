// The smallest programs that use the terminal: "line" reads a line and a key, "screen" paints the full screen.

#include "platform/command.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/video.h"

#include <algorithm>

namespace {

using namespace kaldran;

int read_line_and_key()
{
    bios_peek_key();
    put_text("line? ");
    print("got [%s]\n", read_input_line().value_or("nothing"));
    print("key %04x\n", bios_read_key());
    return 0;
}

// Fills the screen with each key that is typed, in yellow on blue, but for a frame corner in the last cell.
int paint_keys()
{
    const std::span<std::uint16_t> cells = video_memory(kColourTextSegment).first(std::size_t{25} * kTextColumns);
    video_open();
    for (std::uint8_t key = '.'; key != 'q'; key = key_character(bios_read_key())) {
        if (key == '!' && run_command("stty -a | grep -q ' icanon' && echo cooked") != 0)
            return 1;
        std::ranges::fill(cells, 0x1E00 | key);
        cells.back() = 0x1ED9;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return run_program(argc, argv, [](const Arguments& arguments) {
        return arguments.at(0) == "line" ? read_line_and_key() : paint_keys();
    });
}
