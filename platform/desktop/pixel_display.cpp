// The desktop's display in a window of the host.
#include "platform/desktop/display.h"

#include <algorithm>
#include <utility>

namespace kaldran::desktop {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kStockFontHeight = 16;
constexpr Rgb kWhite = make_rgb(0xFF, 0xFF, 0xFF);
constexpr auto kBlinkTime = 500ms;
constexpr auto kFrameTime = 16ms;

// A program that is at work looks for events only this often, and spends only this part of its time on frames.
constexpr auto kLookInterval = 2ms;
constexpr int kWorkPerFrameTime = 20;

// Setting a window's size while the user drags its frame would fight the desktop for it, so that waits for a pause.
constexpr auto kResizePause = 200ms;

// The pixels of a page, kept up to date cell by cell.
class Picture {
public:
    // Draws what has changed and shows the rows of pixels that hold it.
    void update(const TextPage& page, const std::optional<Rect>& caret, HostWindow& window)
    {
        if (page.size() != size_ || page.font != font_) {
            size_ = page.size();
            font_ = page.font;
            pixels_.resize(static_cast<std::size_t>(size_.width) * size_.height);
            drawn_.assign(page.glyphs.size(), std::nullopt);
        }
        changed_ = {.top = size_.height};
        for (int index = 0; index < std::ssize(drawn_); ++index) {
            if (drawn_[index] != page.glyphs[index]) {
                drawn_[index] = page.glyphs[index];
                draw_glyph(page.glyphs[index], index / page.columns, index % page.columns);
            }
        }
        if (caret)
            draw_caret(page, *caret);
        if (changed_.top < changed_.bottom)
            window.show_rows(pixels_, size_, changed_.top, changed_.bottom - changed_.top);
    }

private:
    Rgb* changed_row(int y)
    {
        changed_.top = std::min(changed_.top, y);
        changed_.bottom = std::max(changed_.bottom, y + 1);
        return &pixels_[static_cast<std::size_t>(y) * size_.width];
    }

    void draw_glyph(const Glyph& glyph, int row, int column)
    {
        const PixelSize cell = font_->cell;
        for (int y = 0; y < cell.height; ++y) {
            Rgb* const pixels = changed_row(row * cell.height + y) + column * cell.width;
            for (int x = 0; x < cell.width; ++x)
                pixels[x] = font_->has_ink(glyph.character, x, y) ? glyph.ink : glyph.paper;
        }
    }

    // Inverting would leave it unseen on grey, so it takes the colour of the text. The next frame wipes it off.
    void draw_caret(const TextPage& page, Rect caret)
    {
        for (int y = std::max(caret.top, 0); y < std::min(caret.bottom, size_.height); ++y) {
            for (int x = std::max(caret.left, 0); x < std::min(caret.right, size_.width); ++x) {
                const int index = y / font_->cell.height * page.columns + x / font_->cell.width;
                const Glyph& glyph = page.glyphs[index];
                changed_row(y)[x] = glyph.ink == glyph.paper ? kWhite : glyph.ink;
                drawn_[index].reset();
            }
        }
    }

    std::vector<Rgb> pixels_;
    PixelSize size_;
    const BitmapFont* font_ = nullptr;
    std::vector<std::optional<Glyph>> drawn_;
    Rect changed_;
};

class PixelDisplay final : public Display {
public:
    PixelDisplay(std::unique_ptr<HostWindow> window, std::vector<BitmapFont> fonts)
        : window_(std::move(window)), fonts_(std::move(fonts))
    {
    }

    std::span<const BitmapFont> terminal_fonts() const override { return fonts_; }

    const BitmapFont& stock_font() const override
    {
        return *std::ranges::min_element(
            fonts_, {}, [](const BitmapFont& font) { return std::abs(font.cell.height - kStockFontHeight); });
    }

    void show(const TextPage& page) override { page_ = &page; }

    void set_size(PixelSize size) override { wanted_size_ = size; }

    std::optional<WindowEvent> next_event(std::chrono::milliseconds patience) override
    {
        const Clock::time_point now = Clock::now();
        const bool at_work = patience == 0ms;
        if (at_work && now < next_look_)
            return std::nullopt;
        settle_size(now);
        if (const std::optional<Clock::duration> delay = refresh(now, at_work))
            patience = std::min(patience, std::chrono::ceil<std::chrono::milliseconds>(*delay));

        const std::optional<WindowEvent> event = window_->next_event(patience);
        next_look_ = event ? now : Clock::now() + kLookInterval;
        const auto* resize = event ? std::get_if<ResizeEvent>(&*event) : nullptr;
        return resize && !accept_resize(resize->size) ? std::nullopt : event;
    }

private:
    void settle_size(Clock::time_point now)
    {
        if (!wanted_size_ || now < resized_at_ + kResizePause)
            return;
        window_->set_size(*wanted_size_);
        wanted_size_.reset();
        size_set_at_ = now;
    }

    // A desktop that tiles or has maximised the window answers a new size with the old one. Asking again would go on
    // for ever.
    bool accept_resize(PixelSize size)
    {
        const Clock::time_point now = Clock::now();
        if (std::exchange(users_size_, size) == size && now < size_set_at_ + kResizePause)
            return false;
        resized_at_ = now;
        return true;
    }

    // A caret that has just moved is lit, so that it can be followed.
    std::optional<Rect> lit_caret(Clock::time_point now)
    {
        if (std::exchange(caret_, page_->caret) != page_->caret)
            caret_moved_at_ = now;
        return (now - caret_moved_at_) / kBlinkTime % 2 == 0 ? caret_ : std::nullopt;
    }

    // When it is too soon for a frame that is needed, returns how long until it is due.
    std::optional<Clock::duration> refresh(Clock::time_point now, bool at_work)
    {
        if (!page_)
            return std::nullopt;
        const std::optional<Rect> caret = lit_caret(now);
        if (page_->revision == shown_revision_ && caret == shown_caret_)
            return std::nullopt;
        const Clock::duration pause = at_work ? frame_cost_ * kWorkPerFrameTime : 0ms;
        if (const Clock::time_point due = shown_at_ + std::max<Clock::duration>(pause, kFrameTime); now < due)
            return due - now;

        picture_.update(*page_, caret, *window_);
        shown_revision_ = page_->revision;
        shown_caret_ = caret;
        shown_at_ = now;
        frame_cost_ = std::min<Clock::duration>(Clock::now() - now, kFrameTime);
        return std::nullopt;
    }

    std::unique_ptr<HostWindow> window_;
    std::vector<BitmapFont> fonts_;
    const TextPage* page_ = nullptr;
    Clock::time_point next_look_;

    Picture picture_;
    std::uint64_t shown_revision_ = 0;
    std::optional<Rect> shown_caret_;
    Clock::time_point shown_at_;
    Clock::duration frame_cost_{};

    std::optional<Rect> caret_;
    Clock::time_point caret_moved_at_;

    std::optional<PixelSize> wanted_size_;
    PixelSize users_size_;
    Clock::time_point resized_at_;
    Clock::time_point size_set_at_;
};

} // namespace

std::unique_ptr<Display> make_pixel_display(std::unique_ptr<HostWindow> window, std::vector<BitmapFont> fonts)
{
    return std::make_unique<PixelDisplay>(std::move(window), std::move(fonts));
}

} // namespace kaldran::desktop
