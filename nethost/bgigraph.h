// The graphics service: the graphics library for the DSP program, with a store of images and a way to text mode and
// back that keeps the picture.
#pragma once

#include "nethost/mailbox.h"
#include "platform/graphics/images.h"

namespace kaldran::nethost {

// Image number k is in slot k - 1.
using GfxImageSlots = std::array<std::optional<graphics::Image>, 100>;

// A strip of the screen that is put aside during text mode.
struct ScreenBand {
    int top = 0;
    graphics::Image image;
};

constexpr int kScreenBands = 4;
using GfxScreenBands = std::array<std::optional<ScreenBand>, kScreenBands>;

struct SavedScreen {
    graphics::Point last_pixel;
    graphics::Point position;
    int colour = 0;
    int background = 0;
    graphics::Palette palette;
    graphics::Viewport viewport{{0, 0, 0, 0}};
};

struct GraphicsService {
    graphics::Graphics library;
    bool first_use = true;
    bool in_graphics_mode = false; // otherwise only a few operations are carried out
    std::string driver_path;
    GfxImageSlots images;
    GfxScreenBands bands;
    SavedScreen saved;
};

// `reply` comes preset. The operation codes are in graphics_operations.h.
void BgiGraphics(GraphicsService& service, const HostRequest& request, HostReply& reply);

} // namespace kaldran::nethost
