// The graphics library in its best mode, with a window that lives in the test.
#pragma once

#include "platform/graphics/graphics.h"

#include <deque>

#include <gmock/gmock.h>

namespace kaldran::test {

// What a user would see and do. It must outlive the library that it is plugged into.
struct FakeDesktop {
    bool window_open = false;
    graphics::Frame shown;
    std::deque<WindowEvent> events;

    void plug_into(graphics::Graphics& state)
    {
        state.display.open_window = [this](const WindowOptions&) { return std::make_unique<Window>(*this); };
    }

    struct Window final : HostWindow {
        explicit Window(FakeDesktop& owner) : desktop(owner) { desktop.window_open = true; }
        ~Window() override { desktop.window_open = false; }

        void show(std::span<const Rgb> pixels, PixelSize size) override
        {
            desktop.shown = {size, {pixels.begin(), pixels.end()}};
        }

        void set_size(PixelSize /*size*/) override {}

        std::optional<WindowEvent> next_event(std::chrono::milliseconds /*patience*/) override
        {
            if (desktop.events.empty())
                return std::nullopt;
            const WindowEvent oldest = desktop.events.front();
            desktop.events.pop_front();
            return oldest;
        }

        FakeDesktop& desktop;
    };
};

// A text for each row: a hexadecimal digit for a colour, and a dot for the background.
using Picture = std::vector<std::string>;

inline Picture picture_of(const graphics::Graphics& state, int width, int height, graphics::Point corner = {})
{
    Picture rows;
    for (int y = corner.y; y < corner.y + height; ++y) {
        std::string& row = rows.emplace_back();
        for (int x = corner.x; x < corner.x + width; ++x)
            row += ".123456789ABCDEF"[state.pages.at(state.active_page).at(std::size_t(y * state.mode.size.width + x))];
    }
    return rows;
}

class GraphicsBench : public testing::Test {
protected:
    GraphicsBench()
    {
        desktop.plug_into(state);
        initgraph(state, graphics::kBestDriver, 0, "");
    }

    // Of the top-left corner. The screen is then cleared for the next drawing.
    void expect_picture(const Picture& expected)
    {
        EXPECT_EQ(picture_of(state, static_cast<int>(expected.front().size()), static_cast<int>(expected.size())),
                  expected);
        cleardevice(state);
    }

    FakeDesktop desktop;
    graphics::Graphics state;
};

} // namespace kaldran::test
