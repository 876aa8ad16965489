// The screen-configuration file: the colours, the frame styles, the screen's size and the windows' places.
#pragma once

#include <string_view>

namespace kaldran::debugger {

// An empty name is "init.clr". The file is replaced completely or not at all.
[[nodiscard]] bool scr_save_config(std::string_view name = {});

// The file is searched along D_DIR. A missing or invalid one changes nothing. Its screen size becomes the requested
// size, which con_screen_init or start-up then gives to the screen.
[[nodiscard]] bool scr_load_config(std::string_view name = {});

} // namespace kaldran::debugger
