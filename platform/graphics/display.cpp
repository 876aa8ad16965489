#include "platform/graphics/display.h"

#include "platform/file_names.h"
#include "platform/graphics/modes.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/text.h"

#include <csignal>
#include <utility>

namespace kaldran::graphics {
namespace {

using namespace std::chrono_literals;

constexpr auto kFrameInterval = 16ms;
constexpr std::uint8_t kCtrlC = 3;

} // namespace

void Display::open(std::function<Frame()> render)
{
    render_ = std::move(render);
    out_of_date_ = true;
    if (!window_)
        window_ =
            open_window({.title = to_upper(file_part(program_path())), .size = kMonitorSize, .stretch_pixels = true});
    if (window_)
        set_keyboard_companion([this] { attend(); });
    else if (!std::exchange(warned_, true))
        print_error("-- No display, graphics are drawn unseen\n");
}

void Display::close()
{
    if (render_)
        set_keyboard_companion({});
    window_.reset();
}

void Display::refresh()
{
    if (!window_ || !std::exchange(out_of_date_, false))
        return;
    const Frame frame = render_();
    window_->show(frame.pixels, frame.size);
    next_frame_ = std::chrono::steady_clock::now() + kFrameInterval;
}

void Display::attend()
{
    deliver_keys();
    if (std::chrono::steady_clock::now() >= next_frame_)
        refresh();
}

void Display::deliver_keys()
{
    while (const std::optional<WindowEvent> event = window_ ? window_->next_event(0ms) : std::nullopt) {
        const std::optional<KeyWord> key = bios_key_word(*event);
        if (std::holds_alternative<CloseEvent>(*event)) {
            window_.reset();
            bios_push_key(kEscapeKeyWord);
        } else if (key && key_character(*key) == kCtrlC) {
            std::raise(SIGINT);
        } else if (key) {
            bios_push_key(*key);
        }
    }
}

} // namespace kaldran::graphics
