// The smallest programs that use the terminal; the argument names one of kProbes.

#include "platform/command.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/video.h"

#include <algorithm>
#include <map>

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

// NOLINTNEXTLINE(misc-no-recursion)
int descend(const volatile int& above)
{
    const volatile int depth = above + 1;
    return depth < 0 ? 0 : descend(depth) + depth;
}

int overflow_stack()
{
    video_open();
    const int top = 0;
    return descend(top);
}

// Waits for the other end of the named pipe "pipe", which never comes.
int wait_for_termination()
{
    defer_termination();
    put_text("waiting\n");
    return !File::open("pipe") && termination_requested() ? 0 : 1;
}

int survive_hang_up()
{
    defer_termination();
    return run_command("kill -HUP $PPID") == 0 && !termination_requested() ? 0 : 1;
}

const std::map<std::string, int (*)()> kProbes = {
    {"line", read_line_and_key},    {"screen", paint_keys},       {"overflow", overflow_stack},
    {"wait", wait_for_termination}, {"hang-up", survive_hang_up},
};

} // namespace

int main(int argc, char** argv)
{
    return run_program(argc, argv, [](const Arguments& arguments) { return kProbes.at(arguments.at(0))(); });
}
