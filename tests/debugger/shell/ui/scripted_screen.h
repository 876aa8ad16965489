// A console in memory whose input is a script, and a fixture that puts the COMMAND window on it.
#pragma once

#include "debugger/shell/console/console.h"
#include "debugger/shell/ui/window.h"
#include "tests/support/console_capture.h"

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gmock/gmock.h>

namespace kaldran::debugger {

// One step is taken each time the debugger waits. A function looks at the screen in the middle of a modal loop.
using Step = std::variant<Key, std::string, MouseState, std::function<void()>>;

MouseState left_down(int row, int column);
MouseState buttons_up(int row, int column);
Key alt(char letter);

class ScreenTest : public testing::Test {
protected:
    ScreenTest();
    ~ScreenTest() override;

    // For a modal call that the test makes itself. Waiting for input beyond the last step throws.
    static void script(std::vector<Step> steps);

    // Runs the event loop until the steps are used up.
    static void play(std::vector<Step> steps);

    static void resize_screen(ScreenSize size);

    // As UTF-8.
    static std::string text_at(int row, int column, int width);
    static std::string whole_screen();
    static Attribute attribute_at(int row, int column);
    static std::pair<int, int> caret();
    static int beeps();

    // The newest line of the COMMAND window (or an older one), its fields joined by blanks.
    static std::string last_message(int lines_back = 0);

    // A window of lines "r0", "r1" ..., each with the fields "a", "b" ..., three columns wide.
    static TextWindow& open_grid(std::string_view name, WindowRect rect, int lines = 1, int fields = 0,
                                 WindowFlags flags = 0);

private:
    const test::FastTicks clock_; // so that a flash takes no time
};

} // namespace kaldran::debugger
