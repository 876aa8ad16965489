// The host's window, through SDL.
#include "platform/clock.h"
#include "platform/key_decoder.h"
#include "platform/program.h"
#include "platform/text.h"
#include "platform/window/display_watch.h"
#include "platform/window/host_window.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include <SDL.h>

namespace kaldran {
namespace {

using Clock = std::chrono::steady_clock;

// Left to itself SDL falls back on drivers that show nothing, so it is only ever asked for one of these.
struct DisplayDriver {
    // The driver is tried only when this environment variable is set and not empty.
    std::string_view variable;
    const char* name;
    const char* use_graphics_card; // loading its library takes longer than all the drawing, but Wayland needs it
};

// Tried in this order, so X11 comes first when both variables are set.
constexpr DisplayDriver kDisplayDrivers[] = {{"DISPLAY", "x11", "0"}, {"WAYLAND_DISPLAY", "wayland", "1"}};

// One cursor key of the PC with the two SDL keys that stand for it. The keypad one counts only
// while Num Lock is off.
struct CursorKey {
    SDL_Keycode grey;
    SDL_Keycode keypad;
    ScanCode scan_code;
};

constexpr CursorKey kCursorKeys[] = {
    {SDLK_UP, SDLK_KP_8, kScanUp},         {SDLK_DOWN, SDLK_KP_2, kScanDown},
    {SDLK_LEFT, SDLK_KP_4, kScanLeft},     {SDLK_RIGHT, SDLK_KP_6, kScanRight},
    {SDLK_HOME, SDLK_KP_7, kScanHome},     {SDLK_END, SDLK_KP_1, kScanEnd},
    {SDLK_PAGEUP, SDLK_KP_9, kScanPageUp}, {SDLK_PAGEDOWN, SDLK_KP_3, kScanPageDown},
    {SDLK_INSERT, SDLK_KP_0, kScanInsert}, {SDLK_DELETE, SDLK_KP_PERIOD, kScanDelete},
};

// Tries the drivers in turn and stops at the first that starts. The hints come first because SDL
// reads them as it starts up or creates the window. On success the video has to be stopped again
// with SDL_VideoQuit.
bool start_video()
{
    // SDL would otherwise catch SIGINT and SIGTERM and turn them into quit events, which
    // translate() ignores.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The click that brings the window to the front also arrives as a mouse event.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    return std::ranges::any_of(kDisplayDrivers, [](const DisplayDriver& driver) {
        if (environment_value(driver.variable).value_or("").empty())
            return false;
        catch_display_errors();
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, driver.use_graphics_card);
        return SDL_VideoInit(driver.name) == 0;
    });
}

// On many layouts the right Alt key is AltGr, and the key pressed with it types some other character.
bool types_another_character(SDL_Keycode key)
{
    SDL_Event next;
    // Looks at the next key or text event without taking it from the queue. When AltGr with Q
    // types "@", the text differs from the key and Alt must not be reported; when the text is the
    // key's own letter, in either case, it is an ordinary Alt.
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_TEXTINPUT) == 1 && next.type == SDL_TEXTINPUT &&
           to_lower(next.text.text[0]) != key;
}

unsigned modifiers_of(const SDL_Keysym& key)
{
    const bool alt = (key.mod & KMOD_LALT) || ((key.mod & KMOD_RALT) && !types_another_character(key.sym));
    return (key.mod & KMOD_SHIFT ? kShiftHeld : 0U) | (key.mod & KMOD_CTRL ? kCtrlHeld : 0U) | (alt ? kAltHeld : 0U);
}

// The scan code is 0 for a key that the PC lacks.
KeyWord plain_key_word(const SDL_Keysym& key)
{
    // The ten keys are consecutive on both sides, so F3 becomes kScanF1 + 2. F11 and F12 match
    // nothing below and end as 0.
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10)
        return make_key_word(static_cast<unsigned>(kScanF1 + key.sym - SDLK_F1));
    for (const CursorKey& cursor : kCursorKeys) {
        // With Num Lock on, a keypad digit falls through to 0 and is reported only by the text
        // that it types.
        if (key.sym == cursor.grey || (key.sym == cursor.keypad && !(key.mod & KMOD_NUM)))
            return make_key_word(cursor.scan_code);
    }
    if (key.sym == SDLK_KP_ENTER)
        return kEnterKeyWord;
    // SDL's key codes below Delete are the ASCII characters of the keys; those of keys without a
    // character are far larger.
    return key.sym > 0 && key.sym < SDLK_DELETE ? key_word_of(static_cast<std::uint8_t>(key.sym)) : KeyWord{0};
}

// SDL reports no text for these.
std::optional<std::uint8_t> control_code_of(const KeyEvent& key)
{
    if (!key.down || key.character == 0 || (key.modifiers & kAltHeld))
        return std::nullopt;
    if (key.character < ' ')
        return key.character;
    // Ctrl with "c" gives 'c' - 'a' + 1 = 3.
    if ((key.modifiers & kCtrlHeld) && is_lower(static_cast<char>(key.character)))
        return key.character - 'a' + 1;
    return std::nullopt;
}

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// The surface uses the vector's memory and does not copy it, so the vector must outlive it and
// keep its size. A row of 640 pixels takes 2560 bytes.
Surface surface_over(std::vector<Rgb>& pixels, PixelSize size)
{
    constexpr int kPixelBytes = sizeof(Rgb), kPixelBits = 8 * kPixelBytes;
    return {SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.width, size.height, kPixelBits,
                                               size.width * kPixelBytes, SDL_PIXELFORMAT_RGB888),
            SDL_FreeSurface};
}

// The number of rows is taken as the width too, so each row needs that many marks. SDL copies the
// picture, which lets the surface and the pixels go at the end.
void set_icon(SDL_Window* window, const WindowIcon& icon)
{
    std::vector<Rgb> pixels;
    for (const std::string_view row : icon.rows) {
        for (const char mark : row)
            pixels.push_back(mark == '#' ? icon.ink : icon.paper);
    }
    const auto side = static_cast<int>(icon.rows.size());
    if (side > 0)
        SDL_SetWindowIcon(window, surface_over(pixels, {side, side}).get());
}

// Owns the SDL window and the video that start_video began. Pictures go from show() into picture_
// and from there to the window, again whenever it needs repainting. SDL's events go through
// translate() into events_, from which next_event() takes the oldest; one SDL event can add none,
// one or several.
class SdlWindow final : public HostWindow {
public:
    SdlWindow(SDL_Window* window, const WindowOptions& options)
        : window_(window), stretch_(options.stretch_pixels), size_(options.size)
    {
    }
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    ~SdlWindow() override
    {
        // After a loss no more SDL calls are made for the window, not even to destroy it.
        if (display_lost())
            return;
        SDL_DestroyWindow(window_);
        SDL_VideoQuit();
    }

    void show(std::span<const Rgb> pixels, PixelSize size) override
    {
        picture_.assign(pixels.begin(), pixels.end());
        picture_size_ = size;
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN)
            SDL_ShowWindow(window_);
        paint();
    }

    void show_rows(std::span<const Rgb> pixels, PixelSize size, int first, int count) override
    {
        // Stretched rows do not lie at their own place in the window, and after a change of size
        // picture_ has the wrong length, so both cases take the full path. So does a first
        // picture, because picture_size_ starts as 0 x 0; that path also reveals a hidden window.
        if (stretch_ || size != picture_size_)
            return show(pixels, size);
        // With a width of 640, first = 2 and count = 3 copy 1920 pixels from index 1280 on.
        std::copy_n(pixels.begin() + first * size.width, count * size.width, picture_.begin() + first * size.width);
        paint_part({0, first, size.width, count});
    }

    void set_size(PixelSize size) override
    {
        // Noted before the request, so that the window event with this same size is recognised and
        // not reported. If the desktop grants another size, that one does become a ResizeEvent.
        size_ = size;
        SDL_SetWindowSize(window_, size.width, size.height);
    }

    std::optional<WindowEvent> next_event(std::chrono::milliseconds patience) override
    {
        // Fixed once, so that SDL events which translate to nothing do not lengthen the wait.
        const Clock::time_point deadline = Clock::now() + patience;
        for (SDL_Event event; events_.empty(); translate(event)) {
            // Events that were queued before the loss are still handed out first. Then the loss is
            // reported as one CloseEvent, and later calls sleep for their whole patience, so that
            // a caller's loop does not spin.
            if (display_lost())
                return std::exchange(loss_reported_, true) ? sleep_through(patience) : CloseEvent{};
            // Rounded up, because a remainder of 0.4 ms would become 0 and make the loop poll
            // until the deadline. A negative timeout has to be avoided: SDL takes -1 as waiting
            // without limit.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (SDL_WaitEventTimeout(&event, std::max(static_cast<int>(left), 0)) == 0)
                return std::nullopt;
        }
        const WindowEvent oldest = events_.front();
        events_.pop_front();
        return oldest;
    }

private:
    static std::optional<WindowEvent> sleep_through(std::chrono::milliseconds patience)
    {
        rest(patience);
        return std::nullopt;
    }

    // Fetched anew for each painting, because a change of the window's size makes the old surface
    // invalid.
    SDL_Surface* inside_surface() const { return display_lost() ? nullptr : SDL_GetWindowSurface(window_); }

    void paint()
    {
        SDL_Surface* inside = inside_surface();
        if (!inside || picture_.empty())
            return;
        const Surface picture = surface_over(picture_, picture_size_);
        // A picture smaller than the inside leaves a margin, which would keep old pixels: 640 x
        // 400 in 800 x 600 leaves strips on the right and below.
        if (inside->w > picture_size_.width || inside->h > picture_size_.height)
            SDL_FillRect(inside, nullptr, 0);
        if (stretch_)
            SDL_BlitScaled(picture.get(), nullptr, inside, nullptr);
        else
            SDL_BlitSurface(picture.get(), nullptr, inside, nullptr);
        SDL_UpdateWindowSurface(window_);
    }

    // The blit clips `place` to the window.
    void paint_part(const SDL_Rect& part)
    {
        SDL_Surface* inside = inside_surface();
        SDL_Rect place = part;
        // The blit leaves the clipped rectangle in `place`, so only what was really drawn is sent
        // to the display.
        if (inside && SDL_BlitSurface(surface_over(picture_, picture_size_).get(), &part, inside, &place) == 0)
            SDL_UpdateWindowSurfaceRects(window_, &place, 1);
    }

    void translate(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return translate_key(event.key);
        case SDL_TEXTINPUT:
            return translate_text(event.text.text);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return translate_button(event.button);
        case SDL_MOUSEMOTION:
            return events_.push_back(MouseEvent{MouseAction::Move, event.motion.x, event.motion.y});
        case SDL_WINDOWEVENT:
            return translate_window_event(event.window);
        default:
            return;
        }
    }

    void translate_key(const SDL_KeyboardEvent& event)
    {
        // Stored even when the key itself is dropped below, because the text event that follows
        // carries no modifiers of its own.
        modifiers_ = modifiers_of(event.keysym);
        const KeyWord word = plain_key_word(event.keysym);
        if (key_scan_code(word) == 0)
            return;
        const KeyEvent key{event.state == SDL_PRESSED, key_scan_code(word), key_character(word), modifiers_};
        events_.emplace_back(key);
        // Queued after the key's own event, in the order that TextEvent promises.
        if (const std::optional<std::uint8_t> code = control_code_of(key))
            events_.emplace_back(TextEvent{*code, modifiers_});
    }

    void translate_text(std::string_view utf8)
    {
        // Control codes have already come from translate_key, so text here would report the key
        // twice. AltGr characters get through because modifiers_of does not count that key as Alt.
        if (modifiers_ & (kAltHeld | kCtrlHeld))
            return;
        KeyDecoder decoder;
        for (const char byte : utf8) {
            // The decoder takes one byte at a time and need not have a key after each, as within a
            // character of several bytes.
            if (const std::optional<TerminalEvent> key = decoder.feed(static_cast<std::uint8_t>(byte)))
                events_.emplace_back(TextEvent{key_character(std::get<KeyWord>(*key)), modifiers_});
        }
    }

    void translate_button(const SDL_MouseButtonEvent& event)
    {
        const bool down = event.state == SDL_PRESSED;
        if (event.button == SDL_BUTTON_LEFT)
            events_.emplace_back(MouseEvent{down ? MouseAction::LeftDown : MouseAction::LeftUp, event.x, event.y});
        else if (event.button == SDL_BUTTON_RIGHT)
            events_.emplace_back(MouseEvent{down ? MouseAction::RightDown : MouseAction::RightUp, event.x, event.y});
    }

    void translate_window_event(const SDL_WindowEvent& event)
    {
        switch (event.event) {
        case SDL_WINDOWEVENT_RESIZED:
            // An unchanged size is the answer to set_size, or a repetition, and is not news to the
            // program.
            if (const PixelSize size{event.data1, event.data2}; size != size_) {
                size_ = size;
                events_.emplace_back(ResizeEvent{size});
            }
            return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SDL sends this for changes by the program as well as by the user, so repainting is done
        // here and the case above only reports.
        case SDL_WINDOWEVENT_EXPOSED:
            return paint();
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return events_.push_back(FocusEvent{event.event == SDL_WINDOWEVENT_FOCUS_GAINED});
        case SDL_WINDOWEVENT_CLOSE:
            return events_.push_back(CloseEvent{});
        default:
            return;
        }
    }

    SDL_Window* window_;
    bool stretch_;
    PixelSize size_; // as the program knows it
    std::vector<Rgb> picture_;
    PixelSize picture_size_;
    std::deque<WindowEvent> events_;
    unsigned modifiers_ = 0; // of the latest key
    bool loss_reported_ = false;
};

} // namespace

// Each failure undoes what came before it, so a null result leaves no SDL video running.
std::unique_ptr<HostWindow> open_host_window(const WindowOptions& options)
{
    if (!start_video())
        return nullptr;
    const int position = options.at_top_left ? 0 : SDL_WINDOWPOS_UNDEFINED;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (options.hidden ? SDL_WINDOW_HIDDEN : 0);
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), position, position, options.size.width, options.size.height, flags);
    if (!window) {
        SDL_VideoQuit();
        return nullptr;
    }
    // Needs the finished window, since the display connection is looked up through it.
    watch_display(window);
    set_icon(window, options.icon);
    return std::make_unique<SdlWindow>(window, options);
}

} // namespace kaldran
